/*
 * Describes the fields of the store's requests and results and registers them as types. Results
 * build on the common result, so that an error travels beside their own fields, while requests
 * list only what the caller sends.
 */
#include "game_logic/store/shared/StoreMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadStoresResult::Describe(TypeBuilder<LoadStoresResult> type) {
    type.Base<Result>().Fields(FIELD(StoreContents));
}

void PurchaseInGameRequest::Describe(TypeBuilder<PurchaseInGameRequest> type) {
    type.Fields(FIELD(StoreItemId), FIELD(StoreItemDefinitionId));
}

void PurchaseInAppRequest::Describe(TypeBuilder<PurchaseInAppRequest> type) {
    type.Fields(FIELD(StoreItemId), FIELD(StoreItemDefinitionId));
}

// Both purchase results take their fields from here, so a field added to this list reaches the two
// of them.
void IPurchaseResult::Describe(TypeBuilder<IPurchaseResult> type) {
    type.Base<Result>().Fields(FIELD(Reward), FIELD(StoreItemUpdate), FIELD(Outcome));
}

void PurchaseInGameResult::Describe(TypeBuilder<PurchaseInGameResult> type) {
    type.Base<IPurchaseResult>();
}

void PurchaseInAppResult::Describe(TypeBuilder<PurchaseInAppResult> type) {
    type.Base<IPurchaseResult>();
}

void AdvanceStoreTimeRequest::Describe(TypeBuilder<AdvanceStoreTimeRequest> type) {
    type.Fields(FIELD(Days), FIELD(Hours), FIELD(Minutes), FIELD(Seconds));
}

void AdvanceStoreTimeResult::Describe(TypeBuilder<AdvanceStoreTimeResult> type) {
    type.Base<Result>().Fields(FIELD(UpdatedStoreItems));
}

// The load request is registered although it has no description of its own, as it carries no
// fields.
void RegisterStoreMessages() {
    RegisterTypes<LoadStoresRequest, LoadStoresResult, PurchaseInGameRequest, PurchaseInAppRequest, IPurchaseResult,
                  PurchaseInGameResult, PurchaseInAppResult, AdvanceStoreTimeRequest, AdvanceStoreTimeResult>();
}

}  // namespace Tarnwick
