/*
 * Registers the gear types in one call: the definitions first, then the records, then the
 * messages.
 */
#include "game_logic/gear/Module.h"

#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/gear/shared/GearRecords.h"

namespace Tarnwick {

void RegisterGearTypes() {
    RegisterGearDefinitions();
    RegisterGearRecords();
    RegisterGearMessages();
}

}  // namespace Tarnwick
