/*
 * Intersects rays with planes and boxes, tests boxes against each other and inverts affine
 * matrices. Distances are in multiples of the ray's direction, so they are true lengths only when
 * it has unit length.
 */
#include "platform/math/Geometry.h"

#include <algorithm>

#include "platform/math/Affine.h"

namespace Quorvel {

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Vector3::Dot(ray.Direction, Normal);
    // A nearly parallel ray would divide by almost zero. The sign does not matter, so the plane is
    // hit from either side.
    if (std::abs(approach) < 1e-6f) return std::nullopt;
    const float distance = Vector3::Dot(Point - ray.Origin, Normal) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

bool Bounds::Intersects(const Bounds& other) const {
    // Boxes meet when the other's centre lies in this box grown by the other's size. Touching
    // counts: cubes of size 2 and 4 whose centres are 3 apart on one axis meet exactly.
    return Bounds{Center, Size + other.Size}.Contains(other.Center);
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    float enter = -Math::Infinity;
    float leave = Math::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float toMin = Min()[axis] - ray.Origin[axis];
        const float toMax = Max()[axis] - ray.Origin[axis];
        const float direction = ray.Direction[axis];
        // Along this axis the ray never moves, so it must already lie between the faces; dividing
        // could give 0 / 0.
        if (direction == 0) {
            if (toMin > 0 || toMax < 0) return std::nullopt;
            continue;
        }
        // The ray is inside the box from the last face pair it enters to the first it leaves; min
        // and max order each pair for either direction.
        enter = std::max(enter, std::min(toMin / direction, toMax / direction));
        leave = std::min(leave, std::max(toMin / direction, toMax / direction));
    }
    // A negative `leave` means that the box is behind; an infinite `enter` means that the
    // direction was zero.
    return enter <= leave && leave >= 0 && std::isfinite(enter) ? std::optional(enter) : std::nullopt;
}

Affine Affine::Inverse() const {
    const float determinant = Vector3::Dot(AxisX, Vector3::Cross(AxisY, AxisZ));
    const float scale = std::abs(determinant) > 1e-30f ? 1 / determinant : 0;
    const Vector3 rowX = Vector3::Cross(AxisY, AxisZ) * scale;
    const Vector3 rowY = Vector3::Cross(AxisZ, AxisX) * scale;
    const Vector3 rowZ = Vector3::Cross(AxisX, AxisY) * scale;
    // The rows of the inverse are stored as columns, so each axis takes one component from all
    // three.
    Affine inverse{{rowX.x, rowY.x, rowZ.x}, {rowX.y, rowY.y, rowZ.y}, {rowX.z, rowY.z, rowZ.z}, {}};
    // Needs the inverted axes, so it comes after them.
    inverse.Origin = -inverse.TransformVector(Origin);
    return inverse;
}

}  // namespace Quorvel
