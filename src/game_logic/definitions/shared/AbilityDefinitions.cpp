/*
 * Describes abilities, ability trees, pools and the conditions that exclude abilities to the type
 * system, and picks the list of abilities that a tree offers. A tree can hold a plain list and one
 * list for each of three elements. PickAbilities chooses among them by the tree's own fields and
 * by the element that the caller passes; without an element, it derives one from the minions in
 * the game data.
 */
#include "game_logic/definitions/shared/AbilityDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RaritySettings::Describe(TypeBuilder<RaritySettings> type) {
    type.Fields(FIELD(Rarity), FIELD(Weight));
}

// The base of the exclusion conditions. The data names the concrete class, so one field can hold a
// single condition or a MultipleExclusivity with a list of them.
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

// The HoldsTextKey marks tell which strings are keys of texts and not texts themselves.
// TrackCapacity states its default because it is true and not the usual false.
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

// The weight multiplier states a default of 1, the value that leaves a weight unchanged when
// multiplied; a plain 0 would wipe the weight out.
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

// Reported under the operation that callers know, not under this file.
constexpr LogSite PickSite{"PickAbilities", "AbilityTreeDefinitionInterfaceExtension"};

// Finds the element for a tree when the caller gives none. Hex trees are Skeletal without a look
// at the minions. For others, the default minion of the tree's family decides, and Neutral means
// that no such minion was found. The game data must be available from CommonLocator before this
// runs.
static EntityElement DefaultElementOf(const IAbilityTreeDefinition& tree) {
    if (tree.AbilityType == AbilityType::Hex) return EntityElement::Skeletal;
    auto element = EntityElement::Neutral;
    for (const auto& minion : CommonLocator::Get<IVersionContent>()->GetAll<IMinionDefinition>()) {
        // The loop does not stop at a match, so the last default minion of a family wins: with a
        // Skeletal one followed by a Demonic one, the result is Demonic.
        if (minion->FamilyDefault && minion->Family == tree.OptionalMinionFamily) element = minion->Element;
    }
    return element;
}

// Returns a reference to a list inside the tree and copies nothing, so the tree must outlive the
// use of the result.
const std::vector<Selection<IAbilityDefinition>>& AbilityTreeDefinitionInterfaceExtension::PickAbilities(
    const IAbilityTreeDefinition& tree, std::optional<EntityElement> element) {
    // A tree that is no weapon, names no minion family and is not active has no variants by
    // element: it gives its plain list, whatever element was passed.
    if (!tree.WeaponAbility && tree.OptionalMinionFamily.IsEmpty() && !tree.ActiveAbility) return tree.Abilities;
    // A passed element wins, and the search through the minions runs only without one. A tree
    // whose family has a Spectral default minion thus gives SpectralAbilities when no element is
    // passed, but DemonicAbilities when Demonic is.
    switch (element ? *element : DefaultElementOf(tree)) {
        case EntityElement::Demonic: return tree.DemonicAbilities;
        case EntityElement::Spectral: return tree.SpectralAbilities;
        case EntityElement::Skeletal: break;
        // Neutral has no list of its own, whether it was passed or came from the search. It is
        // logged and then leaves the switch for the skeletal list, so the caller still gets a
        // list.
        case EntityElement::Neutral:
            Log::Error("Failed to determine a default element for the minion: " + tree.Name + ".", {}, {}, PickSite);
    }
    return tree.SkeletalAbilities;
}

void RegisterAbilityDefinitions() {
    // Abilities and trees are definitions of the game data; the exclusion conditions occur only
    // inside other records, so they are registered as plain types.
    RegisterDefinitions<AbilityDefinition, AbilityTreeDefinition>();
    RegisterTypes<AbilityDefinitionExclusivity, AbilityTreeDefinitionExclusivity, MultipleExclusivity>();
}

}  // namespace Tarnwick
