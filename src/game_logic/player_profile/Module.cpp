/*
 * Registers the player's global data and the profile messages with the runtime's type information.
 */
#include "game_logic/player_profile/Module.h"

#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"

namespace Tarnwick {

void RegisterPlayerProfileTypes() {
    RegisterPlayerGlobalData();
    RegisterPlayerProfileMessages();
}

}  // namespace Tarnwick
