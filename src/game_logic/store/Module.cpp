/*
 * Registers the store's catalogue, its messages and the two purchase analytics events with the
 * type system in one call.
 */
#include "game_logic/store/Module.h"

#include "game_logic/store/server/StoreService.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "game_logic/store/shared/StoreMessages.h"

namespace Tarnwick {

void RegisterStoreTypes() {
    RegisterStoreCatalogue();
    RegisterStoreMessages();
    RegisterTypes<PurchaseInGameItemAnalyticsEvent, PurchaseInAppItemAnalyticsEvent>();
}

}  // namespace Tarnwick
