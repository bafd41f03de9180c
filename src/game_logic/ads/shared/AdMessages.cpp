/*
 * Lists the fields of the advertisement requests and results for the type system and registers all
 * five types in one call. A field added to one of these structs has to be named in its Describe
 * too.
 */
#include "game_logic/ads/shared/AdMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AdWatchedRequest::Describe(TypeBuilder<AdWatchedRequest> type) {
    type.Fields(FIELD(AdActivityId));
}

void ResetAdWatchCountRequest::Describe(TypeBuilder<ResetAdWatchCountRequest> type) {
    type.Fields(FIELD(AdActivityId));
}

void AdvanceAdTimeRequest::Describe(TypeBuilder<AdvanceAdTimeRequest> type) {
    type.Fields(FIELD(Days), FIELD(Hours), FIELD(Minutes), FIELD(Seconds));
}

void LoadAdStatesResult::Describe(TypeBuilder<LoadAdStatesResult> type) {
    // Both results name Result as their base; the requests have only their own fields.
    type.Base<Result>().Fields(FIELD(AdActivities), FIELD(AdLimits));
}

void ModifiedAdActivityResult::Describe(TypeBuilder<ModifiedAdActivityResult> type) {
    type.Base<Result>().Fields(FIELD(AdActivity), FIELD(AdTokenChanges), FIELD(AdLimits));
}

void RegisterAdMessages() {
    RegisterTypes<AdWatchedRequest, ResetAdWatchCountRequest, AdvanceAdTimeRequest, LoadAdStatesResult,
                  ModifiedAdActivityResult>();
}

}  // namespace Tarnwick
