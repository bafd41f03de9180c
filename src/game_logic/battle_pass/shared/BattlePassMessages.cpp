/*
 * Tells the runtime's type information which fields the battle pass messages have, and registers
 * the message types in one call. Each Describe names the members of its own struct, and a result
 * also names Result as its base, so that what Result describes belongs to it too.
 * LoadBattlePassRequest carries no fields and therefore has no Describe, yet it is registered with
 * the rest.
 */
#include "game_logic/battle_pass/shared/BattlePassMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void BattlePassClaimRequest::Describe(TypeBuilder<BattlePassClaimRequest> type) {
    type.Fields(FIELD(BattlePassId), FIELD(StageIndex), FIELD(IsFree), FIELD(IsAdvanced), FIELD(IsPremium),
                FIELD(IsVideo));
}

void BattlePassBuyStageRequest::Describe(TypeBuilder<BattlePassBuyStageRequest> type) {
    type.Fields(FIELD(BattlePassId), FIELD(StageIndex));
}

void CheatBattlePassRequest::Describe(TypeBuilder<CheatBattlePassRequest> type) {
    type.Fields(FIELD(Amount));
}

void CheckBattlePassForActivationRequest::Describe(TypeBuilder<CheckBattlePassForActivationRequest> type) {
    type.Fields(FIELD(BattlePassIds));
}

void LoadBattlePassResult::Describe(TypeBuilder<LoadBattlePassResult> type) {
    type.Base<Result>().Fields(FIELD(BattlePasses), FIELD(HotfixCurrencyTransactions));
}

// The list is optional, which keeps a reply without a list, because of an error, apart from one
// whose list is empty.
void CheckBattlePassForActivationResult::Describe(TypeBuilder<CheckBattlePassForActivationResult> type) {
    type.Base<Result>().Fields(FIELD(BattlePasses));
}

void CheatBattlePassResult::Describe(TypeBuilder<CheatBattlePassResult> type) {
    type.Base<Result>().Fields(FIELD(CurrentBattlePass), FIELD(ResetCurrencies));
}

void BattlePassClaimResult::Describe(TypeBuilder<BattlePassClaimResult> type) {
    type.Base<Result>().Fields(FIELD(Rewards), FIELD(BattlePass));
}

void BattlePassBuyStageResult::Describe(TypeBuilder<BattlePassBuyStageResult> type) {
    type.Base<Result>().Fields(FIELD(NotEnoughCurrency), FIELD(Rewards), FIELD(BattlePassPointsReward),
                               FIELD(BattlePass));
}

// The request and the result of an action are separate types and both are listed, so an action
// added to BattlePassServiceConstants brings two more entries here.
void RegisterBattlePassMessages() {
    RegisterTypes<LoadBattlePassRequest, BattlePassClaimRequest, BattlePassBuyStageRequest, CheatBattlePassRequest,
                  CheckBattlePassForActivationRequest, LoadBattlePassResult, CheckBattlePassForActivationResult,
                  CheatBattlePassResult, BattlePassClaimResult, BattlePassBuyStageResult>();
}

}  // namespace Tarnwick
