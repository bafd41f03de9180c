// Vectors of floats. In the world y is up, +z is forward and right = up x forward; the ground is the x-z plane.
#pragma once

#include <compare>

#include "platform/math/Scalar.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

// A pair of floats passed by value. It also carries points on the ground, and then y holds the
// world's z; see Vector3::FromXZ and XZ.
struct Vector2 {
    static void Describe(TypeBuilder<Vector2> type);

    float x = 0;
    float y = 0;

    // Only declared here, because the type is incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vector2 Zero, One, Up, Down, Left, Right;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    // A zero divisor is not caught; Normalized tests the length before it divides.
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
    // The compound forms go through the binary operators, so a change to those carries over.
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    // Exact, so results of arithmetic that differ by rounding compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    // No range check: every index other than 0 reaches y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

    // Saves the square root; enough for comparing lengths, provided the limit is squared too.
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// Zero for a length of 1e-5 or less.
    Vector2 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? *this / length : Vector2{};
    }
    // Compares squares, so the limit is a length of 1e-5, in step with Normalized.
    constexpr bool IsNearZero() const { return LengthSquared() < 1e-10f; }
    /// Counter-clockwise.
    Vector2 Rotated(float degrees) const;

    // Positive when the two point less than 90 degrees apart, zero when they are perpendicular.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Taken per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    // Folding points through Min and Max yields their bounding box.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // A t outside 0..1 runs past the ends: t = 2 lands as far beyond b as a lies before it.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    // Only ever shortens: a vector within the limit comes back unchanged, and the direction is
    // kept.
    static Vector2 ClampLength(Vector2 vector, float maxLength);
    // Returns the target itself once it is within maxDistance, so repeated calls arrive exactly
    // and do not overshoot.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    // Unsigned, 0..180, and 0 when either vector is zero; SignedAngle adds the side.
    static float Angle(Vector2 from, Vector2 to);
    /// Positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
};

// Inline, so that every source file including this header shares one definition.
inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

// Three floats for points, directions and scales alike; nothing marks which, so callers must know
// whether a length of 1 is needed.
struct Vector3 {
    static void Describe(TypeBuilder<Vector3> type);

    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;
    static constexpr Vector3 FromXY(Vector2 point, float z = 0) { return {point.x, point.y, z}; }
    // The ground's y becomes the world's z: (3, 5) at height 2 gives (3, 2, 5). XZ reverses it and
    // loses the height.
    static constexpr Vector3 FromXZ(Vector2 ground, float y = 0) { return {ground.x, y, ground.y}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 vector) { return vector * factor; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    /// Exact; see Approximately and IsNearZero for tolerant tests.
    constexpr bool operator==(const Vector3&) const = default;
    // Indexing lets code loop over the axes, as SmoothDamp does. There is no range check: anything
    // but 0 and 1 reaches z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector2 XZ() const { return {x, z}; }
    // The With functions return a changed copy and leave this vector as it was.
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// Zero for a length of 1e-5 or less.
    Vector3 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? *this / length : Vector3{};
    }
    constexpr bool IsNearZero() const { return LengthSquared() < 1e-10f; }

    // The tolerance is a fixed distance of 1e-5, unlike the relative one of Math::Approximately.
    // Around 1000, neighbouring floats already lie about 6e-5 apart, so there it amounts to exact
    // equality.
    static constexpr bool Approximately(Vector3 a, Vector3 b) { return (a - b).IsNearZero(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both, and zero when they are parallel. Order sets the sign: Cross(Up,
    // Forward) is Right, while Cross(Forward, Up) is Left.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // Compare it with a squared distance; it spares the root that Distance takes.
    static constexpr float DistanceSquared(Vector3 a, Vector3 b) { return (a - b).LengthSquared(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Blends in a straight line, so between two directions the length dips midway; Slerp keeps it.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
    // `normal` must have unit length, as nothing here divides by it. For (1, -1, 0) against (0, 1,
    // 0) the dot product is -1, so twice the normal is added, giving (1, 1, 0).
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - normal * (2 * Dot(direction, normal));
    }
    /// Turns the direction and blends the length.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 ClampLength(Vector3 vector, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    /// Turns `current` towards `target`, keeping its length.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegrees);
    // Pass the same `velocity` variable on every step; it is both read and written. The limit
    // applies to the length of the whole move.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Math::Infinity);
    // `onto` may have any length; one near zero gives Zero instead of a division by zero.
    static Vector3 Project(Vector3 vector, Vector3 onto);
    // Removes the part along `normal`, which need not have unit length. With a normal near zero
    // the vector comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
    /// 0..180; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to);
    /// About the up axis, the angle from forward to right is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

// Plain storage with exact comparison and no arithmetic. Unlike in Quaternion, w starts at 0.
struct Vector4 {
    static void Describe(TypeBuilder<Vector4> type);

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr bool operator==(const Vector4&) const = default;
};

struct Vector2Int {
    static void Describe(TypeBuilder<Vector2Int> type);

    int32_t x = 0;
    int32_t y = 0;

    // Sums and differences must fit in int32_t, since signed overflow is undefined.
    constexpr Vector2Int operator+(Vector2Int other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2Int operator-(Vector2Int other) const { return {x - other.x, y - other.y}; }
    // Orders by x and then by y, so (1, 9) comes before (2, 0); this also supplies equality and
    // lets the type be a key in ordered containers.
    constexpr auto operator<=>(const Vector2Int&) const = default;
};

}  // namespace Quorvel
