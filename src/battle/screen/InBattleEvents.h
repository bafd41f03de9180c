// The moments at which the battle stops for the player: what the battle screen hands its in-battle event handler at a
// level-up, a skill chest, the pre-battle boost, a wave pause and the hero's death. They carry data and callbacks; the
// handler decides what is shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/AbilitySelection.h"
#include "battle/model/GameOverEvent.h"
#include "data/version_contents/Selection.h"

namespace Tarnwick {

using OwnedAbilityList = std::vector<std::pair<Ref<IAbilityTree>, int32_t>>;
using AppliedAbilities = OrderedMap<Ref<IAbilityTree>, std::vector<int32_t>>;

/// "Stage_3_7": the stage's name, the wave counted from 1 and the hero's level. Ads take it as their context.
std::string ToString(const StageProgressContext& context);

struct LevelUpInBattleEvent {
    StageProgressContext ProgressContext;
    int32_t NumberOfLevelUps = 0;
    /// Experience and pending experience reach the next level already.
    bool IsThereNextLevelUpAfter = false;
    Ref<IAbilitySelector> AbilitySelector;
    /// Exactly one of the two offers is set.
    std::optional<std::vector<ClassicAbilityOffer>> AbilityTrees;
    std::optional<std::vector<AbilityOffer>> AdvancedAbilityTrees;
    OwnedAbilityList OwnedAbilities;
    AppliedAbilities OwnedDetails;
    /// The blessing taken before the battle where it brought a skill of its own, as the battle bar shows it; none for
    /// none, or for one that only raised a skill the hero owns.
    Ref<IAbilityDefinition> Blessing;
    RerollSource rerollSource = RerollSource::Default;
    bool reroll = true;
};

struct ChestLevelUpInBattleEvent {
    Ref<IAbilitySelector> AbilitySelector;
    std::optional<std::vector<ClassicAbilityOffer>> AbilityTrees;
    std::optional<std::vector<AbilityOffer>> AdvancedAbilityTrees;
    /// Only the trees that can still grow.
    OwnedAbilityList OwnedAbilities;
};

struct PreBattleBoostInBattleEvent {
    Selection<IAdActivityDefinition> AdAcitivityDefinition;
    std::vector<Ref<IAbilityDefinition>> Boosts;
    Ref<IPreBattleBoostSelector> PreBattleBoostSelector;
    /// Runs once the window has closed and the battle goes on; may be empty.
    std::function<void()> OnContinue;
};

struct PlayerDeathInBattleEvent {
    std::function<void()> GiveUpAction;
    /// With an ad, or for that many gems.
    std::function<void(bool withAd, int32_t gems)> ReviveAction;
    StageProgressContext ProgressContext;
    /// Revives paid with gems so far: the next one costs more.
    int32_t ReviveCount = 0;
    Ref<IStageDefinition> stageDefinition;
};

struct WavePauseInBattleEvent {
    int32_t WaveIndex = 0;
    int64_t StageId = 0;
    int32_t GoldCollected = 0;
    int32_t PlayerHealth = 0;
    int32_t PlayerMaxHealth = 0;
    Ref<IStageDefinition> StageDefinition;
    std::function<void()> UnpauseAction;
    std::function<void()> HealAction;
    Ref<IStageEnemiesDefinition> GoldRushDefinition;
    StageProgressContext ProgressContext;
    OrderedMap<int64_t, int32_t> UnlockedAbilities;
    int32_t BossesKilled = 0;
    OrderedMap<int64_t, int32_t> EnemyKills;
    OrderedMap<int64_t, int32_t> CurrencyCollected;
    OrderedMap<int64_t, std::vector<int32_t>> advancedUnlockedAbilities;
    Ref<IMinigameSettings> minigame;
    int64_t PreBattleBoostAbility = 0;
    PauseBasePlayerStats PlayerStats;
    DamageStatistics DamageDone;
    DamageStatistics DamageReceived;
    float BattleTotalTime = 0;
};

}  // namespace Tarnwick
