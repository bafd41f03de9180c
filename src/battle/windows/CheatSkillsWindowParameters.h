// What the debug skills window works on: the run's ability trees and the battle's own selectors and progress, so that a
// grant shows at once. The battle's cheat system makes it; the window keeps it while it is open.
#pragma once

#include <functional>
#include <vector>

#include "battle/model/AbilitySelection.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct CheatSkillsWindowParameters : Object {
    CheatSkillsWindowParameters(std::vector<Ref<IAbilityTree>> abilityTrees, Ref<IAbilitySelector> abilitySelector,
                                Ref<IPreBattleBoostSelector> preBattleBoostSelector,
                                const OrderedMap<Ref<IAbilityTree>, int32_t>& unlockedAbilities,
                                const std::vector<Ref<IAbilityTree>>& evolvedAbilities,
                                Ref<IAbilityPoolsProvider> abilityPoolsProvider)
        : AbilityTrees(std::move(abilityTrees)),
          AbilitySelector(std::move(abilitySelector)),
          PreBattleBoostSelector(std::move(preBattleBoostSelector)),
          UnlockedAbilities(&unlockedAbilities),
          EvolvedAbilities(&evolvedAbilities),
          AbilityPoolsProvider(std::move(abilityPoolsProvider)) {}

    std::vector<Ref<IAbilityTree>> AbilityTrees;
    Ref<IAbilitySelector> AbilitySelector;
    Ref<IPreBattleBoostSelector> PreBattleBoostSelector;
    // The hero's live records, good while its battle runs: the level reached in each tree, and the evolved trees.
    const OrderedMap<Ref<IAbilityTree>, int32_t>* UnlockedAbilities;
    const std::vector<Ref<IAbilityTree>>* EvolvedAbilities;
    Ref<IAbilityPoolsProvider> AbilityPoolsProvider;
    /// May be empty.
    std::function<void()> OnCloseWindow;
};

}  // namespace Tarnwick
