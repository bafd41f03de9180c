// Which ability trees a battle may offer: those that the town's buildings grant at their levels, and those that
// progress has unlocked. The battle set-up asks it for each tree of its pool.
#pragma once

#include <vector>

#include "data/version_contents/IVersionContent.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct AbilityTreeChecker {
    /// The pool's trees that buildings grant or progress has unlocked (watched or seen), in pool order, appended to
    /// `sourceAbilities` when given. Nothing is removed or merged.
    static std::vector<Ref<IAbilityTreeDefinition>> GetUnlockedAbilityTreesForBattle(
        IVersionContent& versionContent, const std::vector<Selection<IAbilityTreeDefinition>>& pool,
        std::vector<Ref<IAbilityTreeDefinition>>* sourceAbilities = nullptr);
    /// Every tree that buildings grant or whose unlock has been seen, by id; the first found for an id is kept.
    static OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> GetAllUnlockedAbilityTreeDefinitions(
        IVersionContent& versionContent);
};

}  // namespace Tarnwick
