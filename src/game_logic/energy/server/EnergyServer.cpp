/*
 * Registers the energy records, the deal definitions and the service that uses both, which other
 * server code reaches through IEnergyManagementService.
 */
#include "game_logic/energy/Module.h"
#include "game_logic/energy/server/EnergyManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterEnergyServer(ServerRegistry& server) {
    server.AddTable<EnergyPlayerDataRepository>();
    server.AddDefinitions<EnergyDealRepository>();
    server.AddService<EnergyManagementService, IEnergyManagementService>();
}

}  // namespace Tarnwick
