#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/server/StoreRepositories.h"

namespace Tarnwick {

void RegisterStoreServer(ServerRegistry& server) {
    server.AddTable<StoreItem>("StoreItemsTable");
}

}  // namespace Tarnwick
