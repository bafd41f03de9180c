// What the windows over a running battle are opened with. The in-battle event handler fills them; each carries the
// callbacks that apply the player's choice and let the battle go on.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/screen/InBattleEvents.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// The blessing taken before the battle as the owned skills show it beside their trees: none when there is none, or
/// when one of the owned trees (each entry's first element) unlocks that skill, which shows it already.
template <class OwnedEntries>
Ref<IAbilityDefinition> BlessingBesideTrees(const Ref<IAbilityDefinition>& blessing, const OwnedEntries& owned) {
    if (!blessing) return nullptr;
    const bool held = std::ranges::any_of(owned, [&blessing](const auto& entry) {
        const auto& tree = std::get<0>(entry);
        return tree && std::ranges::find(tree->UnlockAbilities, blessing) != tree->UnlockAbilities.end();
    });
    return held ? nullptr : blessing;
}

struct PauseWindowParameters : Object {
    /// Each owned tree, its level counted from 0, and its recipe text.
    std::vector<std::tuple<Ref<IAbilityTree>, int32_t, std::string>> ownedAbilities;
    AppliedAbilities ownedDetails;
    /// The blessing taken before the battle, shown beside the owned skills; may be none.
    Ref<IAbilityDefinition> Blessing;
    bool disableHome = false;
    std::function<void()> CloseWindowAction;
    PauseBasePlayerStats PlayerStats;
    DamageStatistics DamageDoneBySourceType;
    DamageStatistics DamageReceived;
    float BattleTotalTime = 0;
    /// Takes the joystick mode that the player picked.
    std::function<void(int32_t)> OnJoystickUpdate;
};

/// What the level-up's window prepares while the battle loads: the skills that its cards may show.
struct SkillWindowPreparation : Object {
    std::vector<Ref<IAbilityTree>> AbilityTrees;
};

struct SkillWindowParameters : Object {
    StageProgressContext ProgressContext;
    int32_t NumberOfLevelUps = 0;
    bool IsThereNextLevelUp = false;
    std::optional<std::vector<ClassicAbilityOffer>> Abilities;
    std::vector<AbilityOffer> AdvancedAbilities;
    OwnedAbilityList CurrentAbilities;
    AppliedAbilities OwnedDetails;
    /// The blessing taken before the battle, shown beside the owned skills; may be none.
    Ref<IAbilityDefinition> Blessing;
    bool AllowReroll = true;
    /// The ability is none for a classic offer.
    std::function<void(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&)> SelectAction;
    /// Lets the battle go on; the window's closing waits for it.
    std::function<Task<>()> ResumeAction;
    std::function<void(std::vector<ClassicAbilityOffer>&)> Reroll;
    std::function<void(std::vector<AbilityOffer>&)> AdvancedReroll;
};

struct SkillChestWindowParameters : Object {
    std::optional<std::vector<ClassicAbilityOffer>> Abilities;
    std::optional<std::vector<AbilityOffer>> AdvancedAbilities;
    OwnedAbilityList CurrentAbilities;
    std::function<void()> ResumeAction;
    std::function<void(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&)> SelectAction;
};

struct PreBattleBoostWindowParameters : Object {
    Selection<IAdActivityDefinition> AdAcitivityDefinition;
    std::vector<Ref<IAbilityDefinition>> Boosts;
    std::vector<Ref<IAbilityDefinition>> SelectedBoosts;
    Ref<IPreBattleBoostSelector> PreBattleBoostSelector;
    std::function<void()> ResumeAction;
};

struct StageWaveWindowParameters : Object {
    int32_t CurrentWave = 0;
    Ref<IStageDefinition> StageDefinition;
    Ref<IStageEnemiesDefinition> GoldRushDefinition;
    int64_t StageId = 0;
    int32_t GoldCollected = 0;
    int32_t PlayerHealth = 0;
    int32_t PlayerMaxHealth = 0;
    std::function<void()> StartWaveAction;
    std::function<void()> HealAction;
    /// One for each stretch of waves; the window fills it as it opens.
    std::vector<EnemyWaveType> WaveTypes;
    StageProgressContext ProgressContext;
    OrderedMap<int64_t, int32_t> UnlockedAbilities;
    int32_t BossesKilled = 0;
    OrderedMap<int64_t, int32_t> EnemyKills;
    OrderedMap<int64_t, int32_t> CurrencyCollected;
    OrderedMap<int64_t, std::vector<int32_t>> AdvancedUnlockedAbilities;
    Ref<IMinigameSettings> EndGameMinigame;
    int64_t PreBattleBoostAbility = 0;
    PauseBasePlayerStats PlayerStats;
    DamageStatistics DamageDoneBySourceType;
    DamageStatistics DamageReceived;
    float BattleTotalTime = 0;
};

struct ReviveWindowParameters : Object {
    std::function<void(bool withAd, int32_t gems)> ReviveAction;
    std::function<void()> GiveUpAction;
    StageProgressContext ProgressContext;
    int32_t ReviveCost = 0;  // Gems.
};

}  // namespace Tarnwick
