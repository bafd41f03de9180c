/*
 * Puts the player table, the definitions, the creator and the service of the passes into the
 * registry, where the service later looks up the definitions for a new run.
 */
#include "game_logic/battle_pass/Module.h"
#include "game_logic/battle_pass/server/BattlePassRepositories.h"
#include "game_logic/battle_pass/server/BattlePassService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterBattlePassServer(ServerRegistry& server) {
    server.AddTable<BattlePassDataRepository>();
    server.AddDefinitions<BattlePassDefinitionsRepository>();
    server.Add<BattlePassCreator, IBattlePassCreator>();
    server.AddService<BattlePassService, IBattlePassService>();
}

}  // namespace Tarnwick
