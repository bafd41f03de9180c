/*
 * Answers whether a tutorial is finished by asking the onboarding API in the common locator, and
 * reports newly finished ones through it. Initialize only collects the keys whose device
 * preference reads true. Migrate later sends them in one request, so it has to run after
 * Initialize.
 */
#include "game_logic/onboarding/client/FtueStatsManager.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "platform/device/Preferences.h"
#include "runtime/Text.h"

namespace Tarnwick {

Task<> FtueStatsManager::Initialize() {
    using namespace FTUE;
    CommonLocator::Register<IFtueStats>(this);
    waitingTimes[JOYSTICK] = joystickWaitTime;

    // Cleared first, so that a second Initialize doesn't list a key twice.
    keysToMigrate.clear();
    for (const char* key : {SKILL_CHOICE, JOYSTICK, MAIN_MENU_UPGRADE, UPGRADE_TREE, GAME_OVER, MAIN_MENU_BATTLE,
                            MAIN_MENU_GEAR, BUILDINGS_IDLE, MAIN_MENU_SHOP}) {
        if (Text::EqualsIgnoreCase(Text::Trim(Preferences::GetString(key)), "true")) keysToMigrate.push_back(key);
    }
    return CompletedTask();
}

bool FtueStatsManager::IsFinished(const std::string& key) const {
    return CommonLocator::Get<IPlayerOnboardingApi>()->IsTutorialFinished(key);
}

Task<> FtueStatsManager::SetAsFinished(std::string key) {
    co_await CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorial(key);
}

Task<> FtueStatsManager::Migrate() {
    const auto result = co_await CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorials(keysToMigrate);
    // On an error the preferences and keysToMigrate both stay, so a later call can send them
    // again.
    if (result->HasError()) co_return;

    for (const std::string& key : keysToMigrate) Preferences::Delete(key);
    Preferences::Save();
    Log::Debug("Migrated tutorials: {" + Text::Join(", ", keysToMigrate) + "}");
    keysToMigrate.clear();
}

}  // namespace Tarnwick
