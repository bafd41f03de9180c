// Draws what a choice window offers. It only reads the hero's progression.
#pragma once

#include <optional>

#include "battle/model/AbilitySelection.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/components/BattleStateComponents.h"

namespace Tarnwick {

struct SelectAbilitySettings {
    bool AllowNewAbilities = true;
    bool IgnoreLevelRequirement = false;
    bool IgnoreSpaceRequirement = false;
};
inline constexpr SelectAbilitySettings NoLimitsSelectAbilitySettings{true, true, true};

/// How many cards, and how many of them are first sought among each kind.
struct OfferQuota {
    int32_t Choices = 0;
    int32_t Active = 0;
    int32_t Passive = 0;
    int32_t Evolutions = 0;
};

/// The most active trees that a hero may own: no new one is offered beyond them, whatever the hero's stats say.
inline constexpr int32_t MaxActiveTrees = 5;

/// The id of the tree that is made up round one of the stage's fallback abilities.
inline constexpr int64_t OneOffTreeId = -1;

/// A tree's name to the icon of the other tree in its evolution recipe.
using Cookbook = OrderedMap<std::string, std::string>;

class AbilityOffers {
public:
    AbilityOffers(const IBattleConfiguration& configuration, const ProgressionStateComponent& progression)
        : configuration(configuration), progression(progression) {}

    /// May hold fewer than asked for. When no tree has anything, it holds the stage's fallback abilities.
    std::vector<AbilityOffer> SelectLevelUpAbilitiesByRarity(OfferQuota quota,
                                                             const std::vector<Ref<IAbilityTree>>& poolOfTrees,
                                                             SelectAbilitySettings settings = {}) const;
    /// Evolutions come first.
    std::vector<AbilityOffer> SelectLevelUpAbilitiesByPools(OfferQuota quota, const std::vector<AbilityPoolType>& pools,
                                                            SelectAbilitySettings settings = {}) const;
    std::vector<AbilityOffer> SelectEvolutions(int32_t choices) const;

    /// For the older skill system.
    std::vector<ClassicAbilityOffer> SelectLevelUpAbilities(int32_t choices, bool allowNewAbilities,
                                                            int32_t maxPassives, const Cookbook& cookbook) const;

private:
    struct Draw;

    Ref<IAbilityTree> PickTree(const Draw& draw, std::optional<bool> active) const;
    Ref<IAbilityDefinition> PickUpgrade(Draw& draw, const Ref<IAbilityTree>& tree) const;
    Ref<IAbilityDefinition> PickFirstAbility(const AbilityTree& tree) const;
    bool SatisfiesBounds(const AbilityTree& tree, const IAbilityDefinition& ability) const;
    bool SatisfiedMaxLevel(const Ref<IAbilityTree>& tree, bool allowNewAbilities) const;
    bool SatisfiedEvolution(const Ref<IAbilityTree>& tree) const;
    bool SatisfiedSpace(const Ref<IAbilityTree>& tree, int32_t maxPassives) const;
    std::vector<Ref<IAbilityTree>> TreesOf(const AbilityPoolType& pool) const;
    std::vector<Ref<IAbilityTree>> OneOffTrees(int32_t choices) const;
    int32_t LevelOf(const Ref<IAbilityTree>& tree) const { return progression.abilities.GetOr(tree); }

    const IBattleConfiguration& configuration;
    const ProgressionStateComponent& progression;
};

/// What an operation makes of a tracked total; none for an operation that is not tracked.
std::optional<float> TotalAfter(const IAbilityOperation& operation, float total);

namespace ExclusivityExtension {
/// True when the condition, which may be none, lets its ability be offered.
bool CheckExclusivity(const Ref<IAbilityExclusivity>& condition, const ProgressionStateComponent& progression);
// Disjunctive, one entry that is taken (or refuses) leaves the ability out; otherwise it takes all of them.
bool CheckMultipleExclusivity(const ProgressionStateComponent& progression, const MultipleExclusivity& condition);
/// Ability ids are matched by their low 32 bits.
bool CheckAbilityExclusivity(const ProgressionStateComponent& progression,
                             const AbilityDefinitionExclusivity& condition);
bool CheckAbilityTreeExclusivity(const ProgressionStateComponent& progression,
                                 const AbilityTreeDefinitionExclusivity& condition);
}  // namespace ExclusivityExtension

}  // namespace Tarnwick
