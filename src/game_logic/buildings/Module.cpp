/*
 * Registers the types of the building messages through RegisterBuildingMessages.
 */
#include "game_logic/buildings/Module.h"

#include "game_logic/buildings/shared/BuildingMessages.h"

namespace Tarnwick {

void RegisterBuildingsTypes() {
    RegisterBuildingMessages();
}

}  // namespace Tarnwick
