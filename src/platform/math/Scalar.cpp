/*
 * Does the float work behind easing, wrapping, angle and noise helpers. Repeat is the base of the
 * periodic ones: DeltaAngle wraps a difference through it, and the angle versions of lerp and move
 * step along that shortest turn. Nothing is kept between calls; SmoothDamp's velocity lives with
 * the caller.
 */
#include "platform/math/Scalar.h"

#include <algorithm>
#include <glm/gtc/noise.hpp>

namespace Quorvel::Math {

bool Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, so 0 and 1e-7 do not count as equal.
    return std::abs(b - a) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // Limiting the offset limits the speed; the step then chases current - offset instead of the
    // far target.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float drift = (velocity + frequency * offset) * deltaTime;
    velocity = (velocity - frequency * drift) * decay;
    const float next = current - offset + (offset + drift) * decay;
    // The product turns negative once next has passed the target; it then lands there and stops.
    if ((target - current) * (target - next) >= 0) return next;
    velocity = 0;
    return target;
}

float Repeat(float value, float length) {
    // For -90 and 360 the floor is -1, giving 270. The clamp catches rounding at the ends.
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    // The result is not wrapped: 350 towards 10 by 15 gives 365.
    const float delta = DeltaAngle(current, target);
    return std::abs(delta) <= maxDelta ? target : current + Sign(delta) * maxDelta;
}

float Noise(float x, float y) {
    return glm::perlin(glm::vec2(x, y)) / 2 + 0.5f;
}

int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // Clamped as double because INT32_MAX has no exact float.
    return static_cast<int32_t>(Clamp<double>(value, INT32_MIN, INT32_MAX));
}

}  // namespace Quorvel::Math
