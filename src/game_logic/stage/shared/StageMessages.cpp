/*
 * Describes the fields of the stage service's requests and results to the runtime's type system,
 * and registers all of those types in one call. Requests list only their own fields, while results
 * first name Result as their base, so that what Result describes comes along with them.
 */
#include "game_logic/stage/shared/StageMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void StartStageRequest::Describe(TypeBuilder<StartStageRequest> type) {
    type.Fields(FIELD(StageId));
}

void FinishStageRequest::Describe(TypeBuilder<FinishStageRequest> type) {
    type.Fields(FIELD(Result));
}

void WaveRewardRequest::Describe(TypeBuilder<WaveRewardRequest> type) {
    // Every member of the request is listed; one added to the struct must be added here too, or
    // the type's description will not include it.
    type.Fields(FIELD(StageId), FIELD(CollectedGold), FIELD(Wave), FIELD(UnlockedAbilitiesAfterWave),
                FIELD(AdvancedUnlockedAbilitiesAfterWave), FIELD(PreBattleBoostAbility), FIELD(HealthAfterWave),
                FIELD(BossesKilled), FIELD(EnemyKills), FIELD(CurrencyCollected));
}

void LoadStagesResult::Describe(TypeBuilder<LoadStagesResult> type) {
    type.Base<Result>().Fields(FIELD(Stages), FIELD(ActiveStage));
}

void StartStageResult::Describe(TypeBuilder<StartStageResult> type) {
    type.Base<Result>().Fields(FIELD(ChangedAdActivities), FIELD(ActiveStage));
}

void FinishStageResult::Describe(TypeBuilder<FinishStageResult> type) {
    type.Base<Result>().Fields(FIELD(Stage), FIELD(StageReward), FIELD(ActiveStage));
}

void DoubledStageRewardResult::Describe(TypeBuilder<DoubledStageRewardResult> type) {
    type.Base<Result>().Fields(FIELD(StageReward), FIELD(ActiveStage));
}

void WaveRewardResult::Describe(TypeBuilder<WaveRewardResult> type) {
    type.Base<Result>().Fields(FIELD(ActiveStage), FIELD(PreviousReward), FIELD(NewReward));
}

void AbandonStageResult::Describe(TypeBuilder<AbandonStageResult> type) {
    type.Base<Result>().Fields(FIELD(ActiveStage));
}

void ReviveResult::Describe(TypeBuilder<ReviveResult> type) {
    // Unlike the other results of the service, this one carries no ActiveStage, only the price
    // paid.
    type.Base<Result>().Fields(FIELD(Cost));
}

void RegisterStageMessages() {
    // A message described above but left out of this list would not be registered by this call.
    RegisterTypes<StartStageRequest, FinishStageRequest, WaveRewardRequest, LoadStagesResult, StartStageResult,
                  FinishStageResult, DoubledStageRewardResult, WaveRewardResult, AbandonStageResult, ReviveResult>();
}

}  // namespace Tarnwick
