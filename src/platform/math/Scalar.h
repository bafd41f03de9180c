// Helpers on single floats. Angles are in degrees unless a name says otherwise.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quorvel::Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Tau = 2 * Pi;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Unlike std::clamp this is defined for min > max: the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
/// Where `value` lies between a and b, in 0..1; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}
/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);
/// Critically damped approach; `velocity` is the state carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// Wraps into 0..length.
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Smooth noise in about 0..1.
float Noise(float x, float y);

/// Truncates. All conversions saturate, and give 0 for NaN.
int32_t TruncateToInt(float value);
inline int32_t FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}
inline int32_t CeilToInt(float value) {
    return TruncateToInt(std::ceil(value));
}
/// Halves go to the even neighbour.
inline float Round(float value) {
    return std::nearbyint(value);
}
inline int32_t RoundToInt(float value) {
    return TruncateToInt(Round(value));
}

}  // namespace Quorvel::Math
