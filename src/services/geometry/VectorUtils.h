// Directions and distances between two points. "Flat" ignores height; a direction is zero where the points coincide.
#pragma once

#include "data/version_contents/ValueTypes.h"
#include "platform/math/Vector.h"

namespace Quorvel::VectorUtils {

constexpr Vector3 GetSizedFlatDirection(Vector3 from, Vector3 to) {
    // Keeps the horizontal length: from (0, 5, 0) to (3, 1, 4) gives (3, 0, 4), which is 5 long.
    return (to - from).WithY(0);
}

inline Vector3 DirectionTo(Vector3 from, Vector3 to) {
    return (to - from).Normalized();
}
inline Vector3 FlatDirectionTo(Vector3 from, Vector3 to) {
    // Height is dropped before normalizing, so a slope does not shorten the result: an offset of
    // (3, 4, 0) gives (1, 0, 0), not (0.6, 0, 0).
    return GetSizedFlatDirection(from, to).Normalized();
}
/// Gives `fallback` for points less than a centimetre apart.
inline Vector3 FlatDirectionTo(Vector3 from, Vector3 to, Vector3 fallback) {
    // The test sees the flat offset alone, so a point straight above another takes the fallback
    // however far up it is.
    const Vector3 offset = GetSizedFlatDirection(from, to);
    return offset.LengthSquared() < 1e-4f ? fallback : offset.Normalized();
}
inline float DistanceTo(Vector3 from, Vector3 to) {
    return Vector3::Distance(from, to);
}
constexpr float DistanceSquaredTo(Vector3 from, Vector3 to) {
    // Compare the result with a squared range, such as 25 for 5 units.
    return Vector3::DistanceSquared(from, to);
}

inline Vector3 GetDirection(Vector3 from, Vector3 to) {
    return DirectionTo(from, to);
}
inline Vector3 GetFlatDirection(Vector3 from, Vector3 to) {
    return FlatDirectionTo(from, to);
}
inline float GetDistance(Vector3 from, Vector3 to) {
    return DistanceTo(from, to);
}
constexpr float GetDistanceSquared(Vector3 from, Vector3 to) {
    return DistanceSquaredTo(from, to);
}

[[nodiscard]] constexpr Vector3 SetX(Vector3 vector, float value) {
    return vector.WithX(value);
}
[[nodiscard]] constexpr Vector3 SetY(Vector3 vector, float value) {
    return vector.WithY(value);
}
[[nodiscard]] constexpr Vector3 SetZ(Vector3 vector, float value) {
    return vector.WithZ(value);
}

constexpr Vector3 ToVector3(Vector3Serializable vector) {
    // Braces refuse narrowing, so the build stops if the two structs get components of different
    // precision.
    return {vector.X, vector.Y, vector.Z};
}
constexpr Vector3Serializable ToVector3Serializable(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

}  // namespace Quorvel::VectorUtils
