#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"

namespace Tarnwick {

void RegisterUpgradeyardServer(ServerRegistry& server) {
    server.AddTable<GraveUpgradeData>("GraveUpgradeDataTable");
}

}  // namespace Tarnwick
