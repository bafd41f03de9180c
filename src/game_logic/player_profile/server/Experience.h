// The arithmetic of levels.
#pragma once

#include "data/version_contents/IVersionContent.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"

namespace Tarnwick {

enum class XpOutcome {
    WithinLevel,
    BarFilled,    // Levels were gained, unless the player had the highest already.
    NoLevelTable  // Nothing was changed.
};

inline constexpr auto NO_LEVEL_INFO = "No Level Info at the server";

/// What is left over carries into the next level, and each level reached joins `LevelsToAdd`. At the highest level the
/// bar stays one short of full.
XpOutcome GainExperience(PlayerGlobalData& player, int32_t amount, const IVersionContent& content);

}  // namespace Tarnwick
