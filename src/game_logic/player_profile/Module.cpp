#include "game_logic/player_profile/Module.h"

#include "game_logic/player_profile/shared/PlayerGlobalData.h"

namespace Tarnwick {

void RegisterPlayerProfileTypes() {
    RegisterPlayerGlobalData();
}

}  // namespace Tarnwick
