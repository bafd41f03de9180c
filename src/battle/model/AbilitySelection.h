// What the choice windows are offered, and how they answer. The progression system implements all three interfaces.
#pragma once

#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "ecs/IECSService.h"

namespace Tarnwick {

struct AbilityOffer {
    Ref<IAbilityTree> Tree;
    Ref<IAbilityDefinition> Ability;
    int32_t Level = 0;  // The tree's after taking it; for an evolution, its present one.

    bool operator==(const AbilityOffer&) const = default;
};

/// Of the older skill system, in which a tree's abilities come in a fixed order.
struct ClassicAbilityOffer {
    Ref<IAbilityTree> Tree;
    int32_t Level = 0;
    std::string IconKey;  // Of the other tree in its evolution recipe, if any.
};

enum class RerollSource { Default, Evolution, AbilityChest };

class IAbilitySelector : public virtual IECSService {
public:
    // Both answer the tree's level before the call.
    virtual int32_t SelectAbility(const Ref<IAbilityTree>& tree) = 0;
    virtual int32_t SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) = 0;
    // Both replace the offers in place.
    virtual void RerollAbilities(std::vector<ClassicAbilityOffer>& offers) = 0;
    virtual void RerollAbilities(std::vector<AbilityOffer>& offers, RerollSource source) = 0;
    /// Counts them towards the trees' bounds.
    virtual void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>& operations) = 0;
};

class IPreBattleBoostSelector : public virtual IECSService {
public:
    /// Empty once a boost has been taken.
    virtual std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() = 0;
    virtual void SelectBoost(const Ref<IAbilityDefinition>& boost) = 0;
};

class IAbilityPoolsProvider : public virtual IECSService {
public:
    virtual std::vector<AbilityOffer> GetEliteChestAbilities(int32_t choices) = 0;
    virtual std::vector<AbilityOffer> GetCrateAbilities(int32_t choices) = 0;
    virtual std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t choices) = 0;
};

class IAbilityApplicator : public virtual IECSService {
public:
    virtual void Apply(const IAbilityDefinition& ability) = 0;
    /// A failure is logged under `context`, and ends the list.
    virtual void ApplyOperations(const std::vector<Ref<IAbilityOperation>>& operations, const std::string& context) = 0;
};

}  // namespace Tarnwick
