/*
 * Gives the type builder both fields of the context, the advertisement flag and the transaction
 * id.
 */
#include "game_logic/shop/client/PurchaseContextData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void PurchaseContextData::Describe(TypeBuilder<PurchaseContextData> type) {
    type.Fields(FIELD(WatchedAd), FIELD(TransactionId));
}

}  // namespace Tarnwick
