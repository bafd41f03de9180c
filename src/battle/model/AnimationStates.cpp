/*
 * Gives the name of an animation state by searching a fixed table of numbers and texts.
 */
#include "battle/model/AnimationStates.h"

#include <utility>

namespace Tarnwick {

std::string_view AnimationStates::GetText(int32_t state) {
    // WAVE and SHOOT_END have no entry and so give "unknown". The texts are literals, so the
    // returned view stays valid for the whole run.
    static constexpr std::pair<int32_t, std::string_view> texts[] = {
        {IDLE, "idle"},
        {WALKING, "walking"},
        {ATTACK, "attack"},
        {SHOOT, "shoot"},
        {DIE, "die"},
        {REVIVE, "revive"},
        {SPECIAL_ACTION1, "special_action"},
        {SPECIAL_ACTION2, "special_action2"},
        {SPECIAL_ACTION3, "special_action3"},
        {SPECIAL_ACTION4, "special_action4"},
        {HIT, "hit"},
        {INACTIVE, "inactive"},
        {CHARGE_START, "charge_start"},
        {CHARGE_STOP, "charge_stop"},
        {WIN, "win"},
        {LOSE, "lose"},
        {SHIELD_SLAM, "shield_slam"},
        {SHIELD_GET_UP, "shield_get_up"},
        {DOUBLE_ATTACK, "double_attack"},
        {SPECIAL_SHOOT, "shoot_special"},
        {OPEN, "open"},
        {LASER_START, "laser_start"},
        {LASER_END, "laser_end"},
        {TRIPLE_ATTACK, "triple_attack"},
        {INTERACTING, "interacting"},
        {COMPLETED, "completed"},
    };
    // The numbers have wide gaps, from 14 to 100 and from 111 to 300, so the table is searched
    // rather than indexed.
    for (const auto& [known, text] : texts) {
        if (known == state) return text;
    }
    return "unknown";
}

}  // namespace Tarnwick
