// The one shape that physics works with: a rectangle on the ground with rounded corners, between two heights. A circle
// is all corner.
#pragma once

#include <optional>

#include "platform/math/Geometry.h"

namespace Quorvel {

struct Prism {
    static Prism Cylinder(Vector3 center, float radius, float height);

    /// In world x and z.
    Vector2 Center;
    /// The rectangle's own x axis, of unit length.
    Vector2 Axis = Vector2::Right;
    Vector2 HalfSize;
    /// Added all round.
    float Radius = 0;
    float Bottom = 0;
    float Top = 0;

    bool IsRound() const { return HalfSize == Vector2::Zero; }
    Bounds GetBounds() const;
    bool Overlaps(const Prism& other) const;
    /// The shortest move along the ground that takes this prism out of the other; none when they are apart. This one
    /// counts as the largest circle that fits into it.
    std::optional<Vector2> WayOutOf(const Prism& other) const;
    /// Where the ray enters; none for a miss and from inside.
    std::optional<float> Raycast(const Ray& ray) const;
};

}  // namespace Quorvel
