/*
 * Draws numbers, directions and points from a 64-bit state that moves on with each call of Next.
 * How many draws are made, and in what order, decides all that follow.
 */
#include "platform/scene/Random.h"

namespace Quorvel {

RandomStream GlobalRandom;
RandomStream VisualRandom;

uint32_t RandomStream::Next() {
    // SplitMix64. The standard distributions differ between libraries, which would break replays.
    uint64_t mixed = state += 0x9E3779B97F4A7C15;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EB;
    return static_cast<uint32_t>((mixed ^ mixed >> 31) >> 32);
}

float RandomStream::Value() {
    return static_cast<float>(Next() >> 8) / 0xFFFFFF;
}

int32_t RandomStream::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(int64_t{max} - min);
    // The high half of the product picks the number: from 0 to 10, a draw of 0x80000000 gives 5.
    return static_cast<int32_t>(min + static_cast<int64_t>(Next() * span >> 32));
}

Vector2 RandomStream::OnUnitCircle() {
    return Vector2::Right.Rotated(Value() * 360);
}

Vector2 RandomStream::InsideUnitCircle() {
    // Drawn in a statement of its own, which fixes the order of the two draws. The square root
    // below spreads points evenly over the area instead of crowding the centre.
    const Vector2 direction = OnUnitCircle();
    return direction * std::sqrt(Value());
}

Vector3 RandomStream::OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    return Vector3::FromXZ(OnUnitCircle() * std::sqrt(1 - height * height), height);
}

Vector3 RandomStream::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

}  // namespace Quorvel
