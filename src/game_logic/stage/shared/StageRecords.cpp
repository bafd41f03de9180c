/*
 * Describes the stage records and a battle's final report to the runtime's type system, and
 * registers them. The two records build on SerializableObjectWithId and so have an id, while the
 * report is a plain object without one.
 */
#include "game_logic/stage/shared/StageRecords.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void Stage::Describe(TypeBuilder<Stage> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Definition), FIELD(Completed),
                                                 FIELD(BossesKilled).NeverNegative(), FIELD(MaxTimeReachedSec),
                                                 FIELD(UserId));
}

void ActiveStage::Describe(TypeBuilder<ActiveStage> type) {
    // Counts are marked NeverNegative, but DataVersion is not, because -1 is a valid stamp there:
    // it marks a run that cannot be resumed.
    type.Base<SerializableObjectWithId>().Fields(
        FIELD(UserId), FIELD(Stage), FIELD(WavesFinished).NeverNegative(), FIELD(CollectedGold).NeverNegative(),
        FIELD(RewardsDoubled), FIELD(AccumulatedReward).KeepsInitial(),
        FIELD(UnlockedAbilitiesAfterWave).NeverNegative(), FIELD(AdvancedUnlockedAbilitiesAfterWave),
        FIELD(PreBattleBoostAbility), FIELD(HealthAfterWave).NeverNegative(), FIELD(BossesKilled).NeverNegative(),
        FIELD(EnemyKills).NeverNegative(), FIELD(CurrencyCollected).NeverNegative(), FIELD(DataVersion),
        FIELD(BattleStartTime), FIELD(ReviveCount).NeverNegative());
}

void StageResult::Describe(TypeBuilder<StageResult> type) {
    // The default of 1 matches the initial value in the struct; the two must be changed together.
    // The name currencyCollected begins with a small letter because the member does.
    type.Fields(FIELD(Version).AlwaysWritten().Default(1), FIELD(StageDefinitionId), FIELD(Victory), FIELD(IsHellMode),
                FIELD(TimeReachedSec), FIELD(BossesKilled), FIELD(GoldCollected), FIELD(SafesCollected),
                FIELD(currencyCollected).AlwaysWritten(), FIELD(Abilities).AlwaysWritten(), FIELD(EnemyKills),
                FIELD(AbilityLevels));
}

void RegisterStageRecords() {
    RegisterTypes<Stage, ActiveStage, StageResult>();
}

}  // namespace Tarnwick
