#include "game_logic/gear/Module.h"
#include "game_logic/gear/server/GearCreator.h"
#include "game_logic/gear/server/GearManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterGearServer(ServerRegistry& server) {
    server.AddTable<GearItem>("GearItemTable");
    server.AddTable<EquippedGear>("EquippedGearTable");
    server.AddTable<GearSlots>("GearSlotsDataTable");
    server.Add<GearCreator, IGearCreator>();
    server.AddService<GearManagementService>();
}

}  // namespace Tarnwick
