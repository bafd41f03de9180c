// What a unit can be asked to play. Its animator module maps these to its own triggers.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tarnwick::AnimationStates {

inline constexpr int32_t IDLE = 0;
inline constexpr int32_t WALKING = 1;
inline constexpr int32_t ATTACK = 3;
inline constexpr int32_t SHOOT = 4;
inline constexpr int32_t DIE = 5;
inline constexpr int32_t REVIVE = 6;
inline constexpr int32_t WAVE = 7;
inline constexpr int32_t SPECIAL_ACTION1 = 8;
inline constexpr int32_t SPECIAL_ACTION2 = 9;
inline constexpr int32_t SPECIAL_ACTION3 = 10;
inline constexpr int32_t SPECIAL_ACTION4 = 11;
inline constexpr int32_t HIT = 12;
inline constexpr int32_t INACTIVE = 13;
inline constexpr int32_t SHOOT_END = 14;
inline constexpr int32_t CHARGE_START = 100;
inline constexpr int32_t CHARGE_STOP = 101;
inline constexpr int32_t WIN = 102;
inline constexpr int32_t LOSE = 103;
inline constexpr int32_t SHIELD_SLAM = 104;
inline constexpr int32_t SHIELD_GET_UP = 105;
inline constexpr int32_t DOUBLE_ATTACK = 106;
inline constexpr int32_t SPECIAL_SHOOT = 107;
inline constexpr int32_t OPEN = 108;
inline constexpr int32_t LASER_START = 109;
inline constexpr int32_t LASER_END = 110;
inline constexpr int32_t TRIPLE_ATTACK = 111;
inline constexpr int32_t INTERACTING = 300;
inline constexpr int32_t COMPLETED = 301;

/// For logs; "unknown" for a state that has no text.
std::string_view GetText(int32_t state);

}  // namespace Tarnwick::AnimationStates
