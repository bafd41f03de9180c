// Turns the bonuses of gear, runes, artifacts and buildings into battle logic at the start of a battle: it changes
// stats, adds reactions, applies ability operations, and hands each set bonus to the factory of its set.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/Fwd.h"
#include "ecs/IConfigurator.h"
#include "game/widgets/GearBonusLocalizer.h"

namespace Tarnwick {

/// The battle's registry keeps it, and with it the set factories, whose handlers live as long as the battle.
class GearBonusLogicFactory final : public virtual IECSService {
public:
    GearBonusLogicFactory(IConfigurator& configurator, IAbilityApplicator& abilityApplicator, IStatsCache& statsCache,
                          IStatusFactory& statusFactory, IAbilitySelector& selector);

    /// The sets are searched in the order of their registration. A set registered twice throws.
    template <class TSetBonus, std::derived_from<IGearSetLogicFactory> TSetLogicFactory>
    GearBonusLogicFactory& AddSetFactory() {
        AddSet(
            typeid(TSetBonus), [](const Object& bonus) { return dynamic_cast<const TSetBonus*>(&bonus) != nullptr; },
            configurator.Create<TSetLogicFactory>());
        return *this;
    }

    GearBonusLogicFactory& CreateCoreSetLogic(const std::vector<Ref<IGearBonusBattleCore>>& bonuses);
    GearBonusLogicFactory& CreateBonusLogic(const std::vector<Ref<IGearBonusBattle>>& bonuses);

private:
    struct SetEntry {
        std::type_index Marker;
        std::function<bool(const Object&)> Matches;
        Ref<IGearSetLogicFactory> Factory;
    };

    void AddSet(const std::type_info& marker, std::function<bool(const Object&)> matches,
                Ref<IGearSetLogicFactory> factory);
    /// None when the bonus belongs to no registered set.
    Ref<IGearSetLogicFactory> SetOf(const Object& bonus) const;
    /// False when the bonus is of no kind that acts here by itself.
    bool ApplyCommonBonus(const Ref<IGearBonusBattle>& bonus);
    void ApplyOperations(const OperationBonus& bonus);
    Ref<IUnitEventReaction> StatusReaction(const AStatusChanceBonus& bonus, bool toSource) const;

    IConfigurator& configurator;
    IAbilityApplicator& abilityApplicator;
    IStatsCache& statsCache;
    IStatusFactory& statusFactory;
    IAbilitySelector& selector;
    GearBonusLocalizer gearBonusLocalizer;
    std::vector<SetEntry> setFactories;
};

/// Sorts the bonuses of one list by the two passes: the core ones and those that act in battle.
template <class T>
std::vector<Ref<T>> BonusesOfKind(const std::vector<Ref<IGearBonus>>& bonuses) {
    std::vector<Ref<T>> found;
    for (const auto& bonus : bonuses) {
        if (auto kind = As<T>(bonus)) found.push_back(std::move(kind));
    }
    return found;
}

}  // namespace Tarnwick
