// Rectangles, boxes, rays and planes.
#pragma once

#include <optional>

#include "platform/math/Vector.h"

namespace Quorvel {

/// (x, y) is the lower left corner.
struct Rect {
    static void Describe(TypeBuilder<Rect> type);

    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(Rect other) const { return !Intersection(other).IsEmpty(); }
    constexpr Rect Intersection(Rect other) const {
        const Vector2 min = Vector2::Max(Min(), other.Min());
        return FromMinMax(min, Vector2::Max(min, Vector2::Min(Max(), other.Max())));
    }
    constexpr Rect Expanded(float margin) const {
        return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward;  // Of unit length.

    static Ray Along(Vector3 origin, Vector3 direction) { return {origin, direction.Normalized()}; }
    constexpr Vector3 PointAt(float distance) const { return Origin + Direction * distance; }
};

struct Plane {
    Vector3 Normal = Vector3::Up;
    Vector3 Point;

    /// The distance along the ray; none when the plane is parallel to it or behind it.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// A box along the world axes.
struct Bounds {
    static void Describe(TypeBuilder<Bounds> type);

    Vector3 Center;
    Vector3 Size;

    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vector3 Extents() const { return Size / 2; }
    constexpr Vector3 Min() const { return Center - Extents(); }
    constexpr Vector3 Max() const { return Center + Extents(); }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(Min(), Vector3::Min(Max(), point)); }
    constexpr bool Contains(Vector3 point) const { return ClosestPoint(point) == point; }
    constexpr void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    bool Intersects(const Bounds& other) const;
    /// The distance at which the ray's line enters the box, negative from inside; none for a miss.
    std::optional<float> Raycast(const Ray& ray) const;
};

}  // namespace Quorvel
