#include "game_logic/gear/Module.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterGearServer(ServerRegistry& server) {
    server.AddTable<GearSlots>("GearSlotsDataTable");
}

}  // namespace Tarnwick
