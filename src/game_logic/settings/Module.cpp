/*
 * Gathers the registration of the settings, client definition and minigame data types behind one
 * call.
 */
#include "game_logic/settings/Module.h"

#include "game_logic/settings/shared/ClientDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/settings/shared/MinigameUserData.h"

namespace Tarnwick {

void RegisterGameSettingsTypes() {
    RegisterClientDefinitions();
    RegisterGameSettingsDefinition();
    RegisterMinigameUserData();
}

}  // namespace Tarnwick
