/*
 * Turns a configured ability tree into the form a battle uses. Plain values are copied over, while
 * ability selections become references, narrowed to one element where the skill system asks for
 * it.
 */
#include "battle/model/stats/AbilityTree.h"

namespace Tarnwick {

namespace {

// Keeps the configured order and drops selections that yield nothing, so the result can be shorter
// than its input.
std::vector<Ref<IAbilityDefinition>> Resolve(const std::vector<Selection<IAbilityDefinition>>& selections) {
    std::vector<Ref<IAbilityDefinition>> abilities;
    for (const auto& selection : selections) {
        if (auto ability = selection.Get()) abilities.push_back(std::move(ability));
    }
    return abilities;
}

}  // namespace

AbilityTree::AbilityTree(const IAbilityTreeDefinition& definition, std::optional<EntityElement> element,
                         bool newSkillSystem) {
    using AbilityTreeDefinitionInterfaceExtension::PickAbilities;
    Id = definition.Id;
    Name = definition.Name;
    AccountLevelUnlock = definition.AccountLevelUnlock;
    MinLevel = definition.MinLevel;
    ActiveAbility = definition.ActiveAbility;
    Evolution = definition.Evolution;
    IgnoreRarities = definition.IgnoreRarities;
    // The new system keeps the whole list here and puts the element's picks in UnlockAbilities
    // instead.
    Abilities = Resolve(newSkillSystem ? definition.Abilities : PickAbilities(definition, element));
    if (newSkillSystem) {
        // An empty element does not equal Neutral, so it stays empty.
        if (ActiveAbility && element == EntityElement::Neutral) element = EntityElement::Skeletal;
        UnlockAbilities = Resolve(PickAbilities(definition, element));
    }
    EvolutionAbilities = Resolve(definition.Evolutions);
    Weight = definition.Weight;
    WeightMultiplierPerLevel = definition.WeightMultiplierPerLevel;
    LevelOfEvo = definition.LevelOfEvo;
    AbilityBounds = definition.AbilityBounds;
    AbilityType = definition.AbilityType;
}

}  // namespace Tarnwick
