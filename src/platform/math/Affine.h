// A 3x4 matrix: where the axes and the origin of one space lie in another.
#pragma once

#include "platform/math/Quaternion.h"

namespace Quorvel {

struct Affine {
    Vector3 AxisX = Vector3::Right;
    Vector3 AxisY = Vector3::Up;
    Vector3 AxisZ = Vector3::Forward;
    Vector3 Origin;

    static constexpr Affine From(Vector3 position, Quaternion rotation, Vector3 scale) {
        return {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0}, rotation * Vector3{0, 0, scale.z},
                position};
    }

    constexpr Vector3 TransformVector(Vector3 v) const { return AxisX * v.x + AxisY * v.y + AxisZ * v.z; }
    constexpr Vector3 TransformPoint(Vector3 point) const { return TransformVector(point) + Origin; }
    constexpr Affine operator*(const Affine& inner) const {
        return {TransformVector(inner.AxisX), TransformVector(inner.AxisY), TransformVector(inner.AxisZ),
                TransformPoint(inner.Origin)};
    }
    /// All zeros when the matrix is flat.
    Affine Inverse() const;
};

}  // namespace Quorvel
