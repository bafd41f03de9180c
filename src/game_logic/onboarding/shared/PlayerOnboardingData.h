// Which tutorial steps a player has finished, and when they were last asked to review the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct PlayerOnboardingData : SerializableObjectWithId {
    int64_t UserId = 0;
    std::vector<std::string> TutorialStepsFinished;
    DateTime LastAppReviewCheckDate{};

    static void Describe(TypeBuilder<PlayerOnboardingData> type);
};

using IPlayerOnboardingData = PlayerOnboardingData;

/// The names of the tutorial steps.
namespace FTUE {
inline constexpr auto SKILL_CHOICE = "SkillChoice";
inline constexpr auto JOYSTICK = "Joystick";
inline constexpr auto MAIN_MENU_UPGRADE = "Menu";
inline constexpr auto UPGRADE_TREE = "UpgradeTree";
inline constexpr auto MAIN_MENU_BATTLE = "Menu2";
inline constexpr auto GAME_OVER = "GameOver";
inline constexpr auto MAIN_MENU_GEAR = "Gear";
inline constexpr auto GEAR_MERGE = "GearMerge";
inline constexpr auto MAIN_MENU_SHOP = "Shop";
inline constexpr auto MAIN_MENU_HELL_MODE = "HellMode";
inline constexpr auto MAIN_MENU_BASE_BUILDING = "BaseBuilding";
inline constexpr auto BUILDINGS_IDLE = "Idle";
}  // namespace FTUE

void RegisterPlayerOnboardingData();

}  // namespace Tarnwick
