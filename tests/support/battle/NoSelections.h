// Stands in for the player in a battle that nobody plays: each choice is the first or an empty one.
#pragma once

#include <vector>

#include "battle/model/AbilitySelection.h"
#include "ecs/IConfigurator.h"

namespace Tarnwick {

class NoSelections final : public IAbilitySelector, public IAbilityPoolsProvider, public IPreBattleBoostSelector {
public:
    /// Makes one and registers it as all three services.
    static void RegisterIn(IConfigurator& registry) {
        const auto selections = Make<NoSelections>();
        registry.Register<IAbilitySelector>(selections);
        registry.Register<IAbilityPoolsProvider>(selections);
        registry.Register<IPreBattleBoostSelector>(selections);
    }

    int32_t SelectAbility(const Ref<IAbilityTree>&) override { return 0; }
    int32_t SelectAbility(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&) override { return 0; }
    void RerollAbilities(std::vector<ClassicAbilityOffer>&) override {}
    void RerollAbilities(std::vector<AbilityOffer>&, RerollSource) override {}
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>&) override {}
    std::vector<AbilityOffer> GetEliteChestAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetCrateAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t) override { return {}; }
    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override { return {}; }
    void SelectBoost(const Ref<IAbilityDefinition>&) override {}
};

}  // namespace Tarnwick
