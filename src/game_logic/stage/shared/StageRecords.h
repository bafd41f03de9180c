// A player's best results on each stage, the run in progress, and what a battle reports at its end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

using CountsById = OrderedMap<int64_t, int32_t>;

using AbilitiesByTree = OrderedMap<int64_t, std::vector<int32_t>>;

struct Stage : SerializableObjectWithId {
    Selection<IStageDefinition> Definition;
    bool Completed = false;    // Won at least once.
    int32_t BossesKilled = 0;  // The most in one battle.
    float MaxTimeReachedSec = 0;
    int64_t UserId = 0;

    static void Describe(TypeBuilder<Stage> type);
};

using IStage = Stage;

/// Each player has one, used for every run. Between runs it keeps the last reward, for doubling.
struct ActiveStage : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IStageDefinition> Stage;  // Empty between runs.
    int32_t WavesFinished = 0;
    int32_t CollectedGold = 0;
    bool RewardsDoubled = false;
    Ref<RewardTable> AccumulatedReward = Make<RewardTable>();
    CountsById UnlockedAbilitiesAfterWave{};  // By ability tree.
    AbilitiesByTree AdvancedUnlockedAbilitiesAfterWave{};
    int64_t PreBattleBoostAbility = 0;       // 0 for none.
    std::optional<int32_t> HealthAfterWave;  // None until a wave is reported.
    int32_t BossesKilled = 0;
    CountsById EnemyKills{};
    CountsById CurrencyCollected{};
    int64_t DataVersion = 0;  // Of the session that started the run; a run stamped -1 cannot be resumed.
    DateTime BattleStartTime{};
    int32_t ReviveCount = 0;
    bool IsInProgress() const { return !Stage.IsEmpty(); }

    static void Describe(TypeBuilder<ActiveStage> type);
};

using IActiveStage = ActiveStage;

struct StageResult : Object {
    int32_t Version = 1;
    int64_t StageDefinitionId = 0;
    bool Victory = false;
    bool IsHellMode = false;
    float TimeReachedSec = 0;
    int32_t BossesKilled = 0;
    int32_t GoldCollected = 0;
    int32_t SafesCollected = 0;  // Each rolls a special reward.
    CountsById currencyCollected{};
    AbilitiesByTree Abilities{};
    CountsById EnemyKills{};
    CountsById AbilityLevels{};  // Only versions before 1.4.0 fill it.

    static void Describe(TypeBuilder<StageResult> type);
};

void RegisterStageRecords();

}  // namespace Tarnwick
