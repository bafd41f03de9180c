// The outcome of a battle, which the director builds and the battle screen turns into the stage result, and the small
// records that it and the analytics carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/DamageStatistics.h"
#include "battle/model/Fwd.h"
#include "communication/Result.h"
#include "game/analytics/BattleAnalyticsEvents.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "game_logic/rewards/shared/Reward.h"
#include "runtime/Task.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// The hero's base attack and health, and what the battle added, for the statistics window.
struct PauseBasePlayerStats {
    int32_t BaseAttack = 0;
    int32_t BaseHealth = 0;
    int32_t BonusAttack = 0;
    int32_t BonusHealth = 0;
    float HealthRegen = 0;       // Points a second, rounded up to a tenth.
    float BonusHealthRegen = 0;  // Likewise.
};

struct StageProgressContext {
    int32_t PlayerLevel = 0;
    std::string StageName;
    int32_t StageWave = 0;
};

struct GameOverEvent;
/// Asks for a battle's doubled reward: the answer, and the reward granted.
using DoubleRewardRequest = std::function<Task<std::pair<Ref<Result>, Ref<IGameReward>>>(const Ref<GameOverEvent>&)>;

struct GameOverEvent final : Object, AbstractEvent {
    bool Victory = false;
    bool FirstVictory = false;
    float Completion = 0;  // 1 on a victory, else the share of the stage's pause and boss waves reached.
    int32_t TotalKills = 0;
    int32_t GoldCollected = 0;
    int32_t PlayerLevel = 0;
    int32_t ChapterLevel = 0;
    int32_t StageLevel = 0;
    int32_t StageWave = 0;  // Nothing fills it.
    float TimeElapsed = 0;  // The director's run time, seconds.
    int64_t StageDefinitionId = 0;
    ProgressMode Mode{};
    OrderedMap<Ref<IAbilityTree>, int32_t> AbilityLevels;
    OrderedMap<Ref<IAbilityTree>, std::vector<int32_t>> AbilitiesGained;
    OrderedMap<int64_t, int32_t> EnemyKills;
    OrderedMap<int64_t, int32_t> CurrencyCollected;
    DamageStatistics DamageDoneBySourceType;
    DamageStatistics DamageReceived;
    Ref<Tarnwick::ElementalDungeonModel> ElementalDungeonModel;
    StageProgressContext ProgressContext{};
    int32_t SafesToOpen = 0;
    int32_t SafesOpened = 0;
    Ref<IMinigameSettings> EndgameMinigame;  // None on a defeat.
    int32_t EndGameMinigameGoldLimit = 0;
    PauseBasePlayerStats PlayerStats{};
    float BattleTotalTime = 0;  // Seconds.
    /// When set, the victory window asks it for the doubled reward instead of the stage service.
    DoubleRewardRequest DoubleRewardOverride;
};

}  // namespace Tarnwick
