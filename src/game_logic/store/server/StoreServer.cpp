/*
 * Sets up the server side of the store: the players' record table, the definition repositories,
 * the item factory and the service that uses them.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/server/StoreItemFactory.h"
#include "game_logic/store/server/StoreService.h"

namespace Tarnwick {

void RegisterStoreServer(ServerRegistry& server) {
    server.AddTable<StoreItemDataRepository>();
    server.AddDefinitions<StoreDefinitionsRepository>();
    server.AddDefinitions<StoreItemDefinitionsRepository>();
    server.AddDefinitions<StoreLayoutDefinitionsRepository>();
    server.Add<StoreItemFactory, IStoreItemFactory>();
    server.AddService<StoreService, StoreService>();
    // Comes last because the service must exist before a notifier can be attached to it.
    server.Get<StoreService>().AddPurchaseNotifier(Make<PlayerProfilePurchaseNotifier>(server));
}

}  // namespace Tarnwick
