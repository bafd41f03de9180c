#include "game_logic/definitions/shared/AbilityDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RaritySettings::Describe(TypeBuilder<RaritySettings> type) {
    type.Fields(FIELD(Rarity), FIELD(Weight));
}

void IAbilityExclusivity::Describe(TypeBuilder<IAbilityExclusivity> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind).Fields(FIELD(Disjunctive));
}

void AbilityDefinitionExclusivity::Describe(TypeBuilder<AbilityDefinitionExclusivity> type) {
    type.Base<IAbilityExclusivity>().Fields(FIELD(LeaveOnAbility));
}

void AbilityTreeDefinitionExclusivity::Describe(TypeBuilder<AbilityTreeDefinitionExclusivity> type) {
    type.Base<IAbilityExclusivity>().Fields(FIELD(LeaveOnAbility));
}

void MultipleExclusivity::Describe(TypeBuilder<MultipleExclusivity> type) {
    type.Base<IAbilityExclusivity>().Fields(FIELD(Exclusivities));
}

void AbilityDefinition::Describe(TypeBuilder<AbilityDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Weight), FIELD(Icon), FIELD(Description).With(HoldsTextKey{}),
        FIELD(Operations), FIELD(Rarity), FIELD(LevelAmount), FIELD(UpgradeType),
        FIELD(StatsValue).With(HoldsTextKey{}), FIELD(StatsText).With(HoldsTextKey{}),
        FIELD(TrackCapacity).Default(true), FIELD(ExclusivityCondition));
}

void AbilityBounds::Describe(TypeBuilder<AbilityBounds> type) {
    type.Fields(FIELD(Path), FIELD(Border), FIELD(Amount));
}

void AbilityTreeDefinition::Describe(TypeBuilder<AbilityTreeDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(AccountLevelUnlock), FIELD(MinLevel), FIELD(ActiveAbility), FIELD(Evolution), FIELD(IgnoreRarities),
        FIELD(WeaponAbility), FIELD(AbilityTreeDependency), FIELD(OptionalMinionFamily), FIELD(EvolutionDependency),
        FIELD(Abilities), FIELD(SkeletalAbilities), FIELD(SpectralAbilities), FIELD(DemonicAbilities),
        FIELD(Evolutions), FIELD(Weight), FIELD(LevelOfEvo), FIELD(WeightMultiplierPerLevel).Default(1),
        FIELD(DoNotAutoInclude), FIELD(AbilityBounds), FIELD(AbilityType));
}

void AbilityPoolSelection::Describe(TypeBuilder<AbilityPoolSelection> type) {
    type.Fields(FIELD(PoolName), FIELD(AbilityTrees));
}

void AbilityPoolType::Describe(TypeBuilder<AbilityPoolType> type) {
    type.Fields(FIELD(AbilityPool), FIELD(SpecialPoolName));
}

void RegisterAbilityDefinitions() {
    RegisterDefinitions<AbilityDefinition, AbilityTreeDefinition>();
    RegisterTypes<AbilityDefinitionExclusivity, AbilityTreeDefinitionExclusivity, MultipleExclusivity>();
}

}  // namespace Tarnwick
