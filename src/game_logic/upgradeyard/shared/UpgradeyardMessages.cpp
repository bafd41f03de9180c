/*
 * Describes the fields of the upgrade yard's requests and their shared answer, so that they can be
 * sent, and registers them together with the grave definitions that picks refer to.
 */
#include "game_logic/upgradeyard/shared/UpgradeyardMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GetRollsRequest::Describe(TypeBuilder<GetRollsRequest> type) {
    type.Fields(FIELD(Tries), FIELD(Amount));
}

void BonusPick::Describe(TypeBuilder<BonusPick> type) {
    // These member names are also the JSON names, so renaming one changes the message format.
    type.Fields(FIELD(Item1), FIELD(Item2));
}

void UpgradeGraveStatsRequest::Describe(TypeBuilder<UpgradeGraveStatsRequest> type) {
    type.Fields(FIELD(Tries), FIELD(AmountUpgraded));
}

void GetFreePullsRequest::Describe(TypeBuilder<GetFreePullsRequest> type) {
    type.Fields(FIELD(Amount));
}

void CheatSetUpgradeValuesRequest::Describe(TypeBuilder<CheatSetUpgradeValuesRequest> type) {
    type.Fields(FIELD(Values));
}

void LoadGraveDataResult::Describe(TypeBuilder<LoadGraveDataResult> type) {
    type.Base<Result>().Fields(FIELD(UpgradeData), FIELD(Refunds), FIELD(UpdatedAdActivities));
}

void RegisterUpgradeyardMessages() {
    RegisterGraveDefinitions();
    // GraveUpgradeData, which the result carries, is not in this list; it has its own
    // RegisterGraveUpgradeData.
    RegisterTypes<GetRollsRequest, BonusPick, UpgradeGraveStatsRequest, GetFreePullsRequest,
                  CheatSetUpgradeValuesRequest, LoadGraveDataResult>();
}

}  // namespace Tarnwick
