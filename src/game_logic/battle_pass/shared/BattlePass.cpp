/*
 * Tells the type system which fields each battle pass record has, and registers the two top-level
 * types. Each Describe hands its TypeBuilder the fields by name, so a member left out of the list
 * is unknown to whatever works from the description. The stage and reward structs are described
 * here too, because the pass and its definition hold them as field types.
 */
#include "game_logic/battle_pass/shared/BattlePass.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void BattlePassStage::Describe(TypeBuilder<BattlePassStage> type) {
    type.Fields(FIELD(DefinitionSlotIndex), FIELD(ClaimedFree), FIELD(ClaimedAdvanced), FIELD(ClaimedPremium));
}

void BattlePass::Describe(TypeBuilder<BattlePass> type) {
    // GetRequiredAmount multiplies the last stage's points by LastRewardClaimedCount, so a
    // negative count would lower the points that a claim needs.
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(IsAdvancedPassActive), FIELD(IsPremiumPassActive),
                                                 FIELD(DefinitionId), FIELD(Stages), FIELD(StartingDate), FIELD(Status),
                                                 FIELD(LastRewardClaimedCount).NeverNegative(),
                                                 FIELD(OneTimeBattlePassDefinitions));
}

void BattlePassStageReward::Describe(TypeBuilder<BattlePassStageReward> type) {
    type.Fields(FIELD(HasVideo), FIELD(IsSelectionReward), FIELD(SelectionRewardDefinition), FIELD(RewardDefinition));
}

void BattlePassStageDefinition::Describe(TypeBuilder<BattlePassStageDefinition> type) {
    type.Fields(FIELD(RequiredBattlePassPoints), FIELD(Price), FIELD(FreeReward), FIELD(AdvancedReward),
                FIELD(PremiumReward));
}

void BattlePassDefinition::Describe(TypeBuilder<BattlePassDefinition> type) {
    // The three store item ids are plain numbers whose type does not say what they refer to, so
    // each carries an attribute naming StoreItemDefinition. The Selection fields have their target
    // in their own type.
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName), FIELD(IsRepeatingEveryMonth), FIELD(Type), FIELD(Asset3DKey), FIELD(Asset2DKey),
        FIELD(SeasonNumber), FIELD(IsLastRewardClaimableMultipleTimes), FIELD(PremiumBattlePassCurrencyDefinition),
        FIELD(PointsCurrencyDefinition), FIELD(Requirement), FIELD(DownTime), FIELD(Duration),
        FIELD(AdvancedStoreItemDefinitionId).With(SelectionTypeAttribute<StoreItemDefinition>()),
        FIELD(PremiumStoreItemDefinitionId).With(SelectionTypeAttribute<StoreItemDefinition>()),
        FIELD(DoubleStoreItemDefinitionId).With(SelectionTypeAttribute<StoreItemDefinition>()),
        FIELD(StageDefinitions));
}

void RegisterBattlePassRecords() {
    RegisterDefinitions<BattlePassDefinition>();
    RegisterTypes<BattlePass>();
}

}  // namespace Tarnwick
