/*
 * Registers the shop's types in one call: store layout and checks through their own functions, the
 * purchase context and two offer managers directly.
 */
#include "game_logic/shop/Module.h"

#include "game_logic/shop/client/PurchaseContextData.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/shop/shared/ShopChecks.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterShopTypes() {
    RegisterStoreLayout();
    RegisterShopChecks();
    RegisterTypes<PurchaseContextData, ShopOffersManager, ShopOfferPoolManager>();
}

}  // namespace Tarnwick
