/*
 * Makes the upgrade yard available to a server: it adds the table of player records and the
 * definition repositories to the registry, then the service that works on them.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/server/UpgradeyardService.h"

namespace Tarnwick {

void RegisterUpgradeyardServer(ServerRegistry& server) {
    server.AddTable<GraveUpgradeDataRepository>();
    server.AddDefinitions<GraveBonusDefinitionRepository>();
    server.AddDefinitions<GraveProgressionDefinitionRepository>();
    server.AddDefinitions<GravesCostDefinitionRepository>();
    server.AddService<UpgradeyardService>();
}

}  // namespace Tarnwick
