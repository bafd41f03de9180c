/*
 * Puts the progress table, the two definition repositories, the creator of missing progress
 * records and the dungeon service into the registry it is given, so that one call sets up the
 * server side of the dungeons.
 */
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/elemental_dungeons/server/ElementalDungeonService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterElementalDungeonsServer(ServerRegistry& server) {
    server.AddTable<ElementalDungeonProgressDataRepository>();
    server.AddDefinitions<ElementalDungeonDefinitionsRepository>();
    server.AddDefinitions<ElementalDungeonScheduleDefinitionsRepository>();
    server.Add<ElementalDungeonProgressCreator, IElementalDungeonProgressCreator>();
    server.AddService<ElementalDungeonService>();
}

}  // namespace Tarnwick
