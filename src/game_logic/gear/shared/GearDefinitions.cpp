/*
 * Gives the runtime's type system the list of fields of each gear definition and registers the
 * definitions that are version content. The types derived from VersionContentDefinition also name
 * it as their base, while row types such as UpgradeCost list just their own fields and are reached
 * through the definitions that hold them. Members are not discovered here, so a new field needs an
 * entry in its struct's list as well.
 */
#include "game_logic/gear/shared/GearDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GearBonusSetup::Describe(TypeBuilder<GearBonusSetup> type) {
    type.Fields(FIELD(Tier), FIELD(Bonus));
}

void GearDefinition::Describe(TypeBuilder<GearDefinition> type) {
    // DisplayName and Description carry the HoldsTextKey mark because they hold keys of texts, not
    // the words a player reads.
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Icon),
                                                 FIELD(Description).With(HoldsTextKey{}), FIELD(Relic), FIELD(Token),
                                                 FIELD(Bonuses), FIELD(Slot), FIELD(Tier), FIELD(IsRemoved),
                                                 FIELD(Replacement), FIELD(SetInfoDefinition));
}

void TierChance::Describe(TypeBuilder<TierChance> type) {
    type.Fields(FIELD(Tier), FIELD(Chance));
}

void GearTemplateDefinition::Describe(TypeBuilder<GearTemplateDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(RelicChance), FIELD(OptionalItemSlot), FIELD(Icon),
                                                 FIELD(TierChances));
}

void GearMergeRecipe::Describe(TypeBuilder<GearMergeRecipe> type) {
    // RequiredAmount leaves out the kept item: with 2, three items go in and one comes out.
    type.Fields(FIELD(Tier), FIELD(FoodTier), FIELD(RequiredAmount), FIELD(OnlySame));
}

// The parameter can say plain TokenRefund because the qualified function name already puts the
// lookup inside that struct.
void GearRecycleRecipe::TokenRefund::Describe(TypeBuilder<TokenRefund> type) {
    type.Fields(FIELD(Slot), FIELD(Amount), FIELD(Token));
}

void GearRecycleRecipe::Describe(TypeBuilder<GearRecycleRecipe> type) {
    type.Fields(FIELD(Tier), FIELD(TokenRefunds));
}

void GearMergeSettingsDefinition::Describe(TypeBuilder<GearMergeSettingsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(MergeRecipes), FIELD(RecycleRecipes), FIELD(GetGearStatisticDefinition),
        FIELD(ReachGearRarityStatisticDefinition), FIELD(ReachGearLevelStatisticDefinition),
        FIELD(MergeGearStatisticDefinition), FIELD(LevelUpStatisticDefinition));
}

void UpgradeCost::Describe(TypeBuilder<UpgradeCost> type) {
    type.Fields(FIELD(FromLevel), FIELD(CostModifier));
}

void AttributeScaling::Describe(TypeBuilder<AttributeScaling> type) {
    type.Fields(FIELD(BaseStat), FIELD(RelicStat), FIELD(Modifier), FIELD(LevelCap));
}

void GearStatScalingDefinition::Describe(TypeBuilder<GearStatScalingDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Slot), FIELD(SoftCurrency), FIELD(MaterialCurrency),
                                                 FIELD(UpgradeCosts), FIELD(MaterialCosts), FIELD(Scaling));
}

void RegisterGearDefinitions() {
    // Only types derived from VersionContentDefinition belong in this list; a new one has to be
    // added here by hand.
    RegisterDefinitions<GearDefinition, GearTemplateDefinition, GearMergeSettingsDefinition,
                        GearStatScalingDefinition>();
}

}  // namespace Tarnwick
