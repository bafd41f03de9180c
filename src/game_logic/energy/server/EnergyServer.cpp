#include "game_logic/energy/Module.h"
#include "game_logic/energy/server/EnergyManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterEnergyServer(ServerRegistry& server) {
    server.AddTable<EnergyPlayerData>("EnergyPlayerTable");
    server.AddService<EnergyManagementService, IEnergyManagementService>();
}

}  // namespace Tarnwick
