/*
 * Adds experience to a player's record in memory and raises the level as often as the sum allows;
 * saving is left to the caller.
 */
#include "game_logic/player_profile/server/Experience.h"

#include "runtime/Numeric.h"

namespace Tarnwick {

XpOutcome GainExperience(PlayerGlobalData& player, int32_t amount, const IVersionContent& content) {
    int32_t xp = Numeric::SaturatingAdd(player.CurrentXp, amount);
    if (xp < player.CurrentMaxXp) {
        player.CurrentXp = xp;
        return XpOutcome::WithinLevel;
    }

    const auto levels = content.FirstOrDefault<PlayerLevelDefinition>();
    if (!levels) return XpOutcome::NoLevelTable;

    auto next = levels->FindLevel(player.Level + 1);
    // CurrentMaxXp is the XpNeeded of the level above. At level 1 with 80 of 100, a gain of 150
    // makes 230: level 2 leaves 130, and if level 3 needs 120, level 3 leaves 10.
    while (next && xp >= player.CurrentMaxXp) {
        player.Level = next->Level;
        player.LevelsToAdd.push_back(next);
        xp -= player.CurrentMaxXp;
        next = levels->FindLevel(player.Level + 1);
        if (next) player.CurrentMaxXp = next->XpNeeded;
    }
    player.CurrentXp = next ? xp : player.CurrentMaxXp - 1;
    return XpOutcome::BarFilled;
}

}  // namespace Tarnwick
