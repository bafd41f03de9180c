// What the shop hands the store API with each purchase, and what the store's purchase listeners read back.
#pragma once

#include "runtime/Guid.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct PurchaseContextData : Object {
    /// The offer is paid in the currency that watching advertisements earns.
    bool WatchedAd = false;
    /// Left empty by the shop.
    Guid TransactionId{};

    static void Describe(TypeBuilder<PurchaseContextData> type);
};

}  // namespace Tarnwick
