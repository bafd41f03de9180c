/*
 * Supplies the server with what runes need: the tables of player data, the definition
 * repositories, and the creator and management service. RuneCreator is added together with
 * IRuneCreator, the interface it stands behind.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/server/RuneCreator.h"
#include "game_logic/runes/server/RuneManagementService.h"

namespace Tarnwick {

void RegisterRunesServer(ServerRegistry& server) {
    server.AddTable<RuneDataRepository>();
    server.AddTable<EquippedRunesDataRepository>();
    server.AddDefinitions<RuneDefinitionsRepository>();
    server.AddDefinitions<RuneSettingsDefinitionsRepository>();
    server.AddDefinitions<RuneTemplateDefinitionsRepository>();
    server.Add<RuneCreator, IRuneCreator>();
    server.AddService<RuneManagementService>();
}

}  // namespace Tarnwick
