// The hero's growth in one battle: it credits gold and kills, moves collected experience towards the next level, gives
// the starting ability or restores a resumed run, and raises one offer a frame for the choice windows to show. The
// windows answer through the selector, which applies the chosen ability.
#pragma once

#include "battle/abilities/AbilityOffers.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/model/AbilitySelection.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class ProgressionSystem final : public ACommonEntitySystem<ProgressionStateComponent>,
                                public IAbilitySelector,
                                public IPreBattleBoostSelector,
                                public IAbilityPoolsProvider {
public:
    static constexpr SelectAbilitySettings DefaultSelectAbilitySettings{};
    static constexpr SelectAbilitySettings NoLimitsSelectAbilitySettings = Tarnwick::NoLimitsSelectAbilitySettings;
    /// Tries of one tree within one offer.
    static constexpr int32_t MAX_TREE_RETRY = 5;

    ProgressionSystem(IRunContext& runContext, IUIBattle& uiBattle, IBattleConfiguration& battleConfig,
                      IAbilityApplicator& abilityApplicator, IPlayerLookup& playerLookup, IBattleEvents& battleEvents,
                      Ref<GameDirectorSystem> gameDirector);

    int32_t SelectAbility(const Ref<IAbilityTree>& tree) override;
    int32_t SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) override;
    void RerollAbilities(std::vector<ClassicAbilityOffer>& offers) override;
    void RerollAbilities(std::vector<AbilityOffer>& offers, RerollSource source) override;
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>& operations) override;

    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override;
    void SelectBoost(const Ref<IAbilityDefinition>& boost) override;

    std::vector<AbilityOffer> GetEliteChestAbilities(int32_t choices) override;
    std::vector<AbilityOffer> GetCrateAbilities(int32_t choices) override;
    std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t choices) override;
    /// Every tree of the battle.
    const std::vector<Ref<IAbilityTree>>& GetPoolForChest() const;

    /// How many thresholds the pending experience would cross.
    int32_t GetNumberOfLevelUps(const ProgressionStateComponent& progression) const;
    /// A tree's name to the icon of the other tree of its evolution recipe.
    const Cookbook& GetCookbook() const { return cookbook; }

    // Debug entry points; nothing reads the flags.
    void NextLevelUp() { nextLevelUp = true; }
    void NextAbilityUp() { nextAbilityUp = true; }

protected:
    void RunMethod(int32_t entityId, ProgressionStateComponent& progression) override;

private:
    void OnPaused() { paused = true; }
    void OnUnpaused() { paused = false; }
    void BuildCookbook();
    void RestoreRun(ProgressionStateComponent& progression);
    void GiveStartingAbility(ProgressionStateComponent& progression);
    /// False when nothing was pending.
    bool RaiseOffer(ProgressionStateComponent& progression, int32_t levelUps);
    void CountNewTree(ProgressionStateComponent& progression, const IAbilityTree& tree) const;
    /// Draws offers over the hero's progression as it stands; the drawer reads it in place and lives only for the call.
    AbilityOffers Offers(const ProgressionStateComponent& progression) const;
    std::vector<AbilityOffer> FromPools(int32_t choices, int32_t evolutions, const std::vector<AbilityPoolType>& pools,
                                        SelectAbilitySettings settings = DefaultSelectAbilitySettings);
    Ref<IAbilitySelector> Self() { return Ref<IAbilitySelector>(this); }

    IUIBattle& uiBattle;
    IBattleConfiguration& battleConfig;
    IAbilityApplicator& abilityApplicator;
    IPlayerLookup& playerLookup;
    Cookbook cookbook;
    bool nextLevelUp = false;
    bool nextAbilityUp = false;
    std::vector<Ref<IAbilityOperation>> batchedOperationsToTrack;
    bool paused = false;
};

}  // namespace Tarnwick
