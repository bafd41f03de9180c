/*
 * Registers the elemental dungeon types: first the records, then the messages.
 */
#include "game_logic/elemental_dungeons/Module.h"

#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"

namespace Tarnwick {

void RegisterElementalDungeonsTypes() {
    RegisterElementalDungeonRecords();
    RegisterElementalDungeonMessages();
}

}  // namespace Tarnwick
