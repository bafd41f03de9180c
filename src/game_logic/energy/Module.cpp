/*
 * Registers the player data of energy and then its messages, in one call.
 */
#include "game_logic/energy/Module.h"

#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"

namespace Tarnwick {

void RegisterEnergyTypes() {
    RegisterEnergyPlayerData();
    RegisterEnergyMessages();
}

}  // namespace Tarnwick
