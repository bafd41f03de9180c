// A rotation. Turning +90 degrees about the up axis takes +z to +x.
#pragma once

#include "platform/math/Vector.h"

namespace Quorvel {

struct Quaternion {
    static void Describe(TypeBuilder<Quaternion> type);

    // With w defaulting to 1, a default-constructed value is the identity rather than four zeros,
    // which would be no rotation at all.
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;
    /// Degrees, applied about z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The identity for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromTo(Vector3 from, Vector3 to);

    /// `other` is applied first. The product is not normalised.
    constexpr Quaternion operator*(Quaternion other) const {
        // The order matters: (a * b) * v turns v by b and then by a, the same as a * (b * v) for
        // unit quaternions.
        return {w * other.x + x * other.w + y * other.z - z * other.y,
                w * other.y + y * other.w + z * other.x - x * other.z,
                w * other.z + z * other.w + x * other.y - y * other.x,
                w * other.w - x * other.x - y * other.y - z * other.z};
    }
    // Needs unit length. For +90 about up, y and w are about 0.707: +z gives twice = (1.414, 0,
    // 0), so the sum is (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = +x.
    constexpr Vector3 operator*(Vector3 vector) const {
        const Vector3 axis{x, y, z};
        const Vector3 twice = Vector3::Cross(axis, vector) * 2;
        return vector + twice * w + Vector3::Cross(axis, twice);
    }
    // The right-hand side becomes the turn applied first, ahead of what this already held.
    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    // Exact, component by component: q and its negation turn vectors alike but compare unequal.
    constexpr bool operator==(const Quaternion&) const = default;

    // Only flips the axis, without dividing by the squared length, so it undoes the turn just for
    // unit quaternions.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    /// Each in [0, 360).
    Vector3 EulerAngles() const;

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};

}  // namespace Quorvel
