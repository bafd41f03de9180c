// The battle's form of an ability tree, with its lists resolved for one element. The configuration owns the trees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "runtime/Object.h"

namespace Tarnwick {

struct AbilityTree : Object {
    AbilityTree(const IAbilityTreeDefinition& definition, std::optional<EntityElement> element, bool newSkillSystem);

    void LinkEvolutionDependency(const Ref<AbilityTree>& tree) { EvolutionDependency = tree; }

    int64_t Id = 0;
    std::string Name;
    int32_t AccountLevelUnlock = 0;
    int32_t MinLevel = 0;
    bool ActiveAbility = false;
    bool Evolution = false;
    bool IgnoreRarities = false;
    Weak<AbilityTree> EvolutionDependency;
    std::vector<Ref<IAbilityDefinition>> Abilities;
    std::vector<Ref<IAbilityDefinition>> UnlockAbilities;  // Only in the new skill system.
    std::vector<Ref<IAbilityDefinition>> EvolutionAbilities;
    int32_t Weight = 0;
    float WeightMultiplierPerLevel = 0;
    int32_t LevelOfEvo = 0;
    bool DoNotAutoInclude = false;
    std::vector<Tarnwick::AbilityBounds> AbilityBounds;
    AbilityType AbilityType{};
};

struct AbilityPool {
    std::string PoolName;
    std::vector<Ref<IAbilityTree>> AbilityTrees;
};

}  // namespace Tarnwick
