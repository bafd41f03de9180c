/*
 * Describes the fields of each request and result of the progression unlock service and registers
 * them. The results name their base, so the fields of a plain result are described along with
 * their own.
 */
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RequestUnlockData::Describe(TypeBuilder<RequestUnlockData> type) {
    type.Fields(FIELD(ProgressionUnlockDefinitionId), FIELD(UnlockableDefinitionIdList));
}

void LoadProgressionUnlockRequest::Describe(TypeBuilder<LoadProgressionUnlockRequest> type) {
    type.Fields(FIELD(UnlockableDefinitionIdList));
}

void LoadProgressionUnlockResult::Describe(TypeBuilder<LoadProgressionUnlockResult> type) {
    type.Base<Result>().Fields(FIELD(ProgressionUnlock));
}

void FeaturesUnlockRequest::Describe(TypeBuilder<FeaturesUnlockRequest> type) {
    type.Fields(FIELD(ListToUnlock));
}

void FeaturesUnlockResult::Describe(TypeBuilder<FeaturesUnlockResult> type) {
    type.Base<Result>().Fields(FIELD(UnlockData));
}

void MarkAsSeenRequest::Describe(TypeBuilder<MarkAsSeenRequest> type) {
    type.Fields(FIELD(UnlockableDefinitionIds));
}

// Registers the messages themselves; the unlock entry is only a part held inside two of them.
void RegisterProgressionUnlockMessages() {
    RegisterTypes<LoadProgressionUnlockRequest, LoadProgressionUnlockResult, FeaturesUnlockRequest,
                  FeaturesUnlockResult, MarkAsSeenRequest>();
}

}  // namespace Tarnwick
