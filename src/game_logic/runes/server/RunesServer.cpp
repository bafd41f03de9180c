#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/server/RuneCreator.h"
#include "game_logic/runes/server/RuneManagementService.h"

namespace Tarnwick {

void RegisterRunesServer(ServerRegistry& server) {
    server.AddTable<Rune>("RuneTable");
    server.AddTable<EquippedRunes>("EquippedRunesTable");
    server.Add<RuneCreator, IRuneCreator>();
    server.AddService<RuneManagementService>();
}

}  // namespace Tarnwick
