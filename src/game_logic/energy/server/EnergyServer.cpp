#include "game_logic/energy/Module.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterEnergyServer(ServerRegistry& server) {
    server.AddTable<EnergyPlayerData>("EnergyPlayerTable");
}

}  // namespace Tarnwick
