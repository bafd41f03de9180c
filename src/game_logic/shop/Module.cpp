#include "game_logic/shop/Module.h"

#include "game_logic/shop/client/PurchaseContextData.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterShopTypes() {
    RegisterTypes<PurchaseContextData>();
}

}  // namespace Tarnwick
