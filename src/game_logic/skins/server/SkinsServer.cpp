/*
 * Registers the wardrobe table and the service that uses it, offering the service to other server
 * code as ISkinHandler.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/skins/Module.h"
#include "game_logic/skins/server/SkinWardrobeService.h"

namespace Tarnwick {

void RegisterSkinsServer(ServerRegistry& server) {
    server.AddTable<SkinWardrobeDataRepository>();
    server.AddService<SkinWardrobeService, ISkinHandler>();
}

}  // namespace Tarnwick
