// The actions of the stage service.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The request names only the stage.
struct StartStageRequest : Object {
    int64_t StageId = 0;

    static void Describe(TypeBuilder<StartStageRequest> type);
};

// The member is called Result as well, so inside this struct the plain name means the field and
// not the base type of the service's answers.
struct FinishStageRequest : Object {
    Ref<StageResult> Result;

    static void Describe(TypeBuilder<FinishStageRequest> type);
};

/// The state of the battle after a wave. Its counts are totals of the run so far.
struct WaveRewardRequest : Object {
    // The stage is named again with each wave, although the player's ActiveStage also records
    // which one is being played.
    int64_t StageId = 0;
    int32_t CollectedGold = 0;
    int32_t Wave = 0;  // The one just finished, counted from 0.
    // Keyed by ability tree, like the field of the same name in ActiveStage.
    CountsById UnlockedAbilitiesAfterWave{};
    AbilitiesByTree AdvancedUnlockedAbilitiesAfterWave{};
    // 0 when none was chosen, as in ActiveStage.
    int64_t PreBattleBoostAbility = 0;
    // A plain number, since a report comes after a wave; ActiveStage holds an optional for the
    // time before the first one.
    int32_t HealthAfterWave = 0;
    int32_t BossesKilled = 0;
    CountsById EnemyKills{};
    CountsById CurrencyCollected{};

    static void Describe(TypeBuilder<WaveRewardRequest> type);
};

struct LoadStagesResult : Result {
    std::vector<Ref<IStage>> Stages;
    // Its own Stage is empty between runs, so ask IsInProgress() before treating it as a battle to
    // resume.
    Ref<IActiveStage> ActiveStage;

    static void Describe(TypeBuilder<LoadStagesResult> type);
};

// Besides the run, it brings the advertisement counters that changed, so that the client can
// update its own.
struct StartStageResult : Result {
    std::vector<Ref<IAdActivity>> ChangedAdActivities;
    Ref<IActiveStage> ActiveStage;

    static void Describe(TypeBuilder<StartStageResult> type);
};

struct FinishStageResult : Result {
    Ref<IStage> Stage;
    Ref<IGameReward> StageReward;
    // The record outlives the run and keeps the last reward, which a later DOUBLE_REWARD needs.
    Ref<IActiveStage> ActiveStage;

    static void Describe(TypeBuilder<FinishStageResult> type);
};

// The action takes no request: the reward to double is the one kept in the player's ActiveStage.
struct DoubledStageRewardResult : Result {
    Ref<IGameReward> StageReward;
    Ref<IActiveStage> ActiveStage;

    static void Describe(TypeBuilder<DoubledStageRewardResult> type);
};

struct WaveRewardResult : Result {
    Ref<IActiveStage> ActiveStage;
    Ref<RewardTable> PreviousReward;  // What had accumulated before this wave.
    Ref<RewardTable> NewReward;

    static void Describe(TypeBuilder<WaveRewardResult> type);
};

struct AbandonStageResult : Result {
    Ref<IActiveStage> ActiveStage;

    static void Describe(TypeBuilder<AbandonStageResult> type);
};

struct ReviveResult : Result {
    std::vector<Ref<CurrencyTransactionDefinition>> Cost;  // Empty when it was free.

    static void Describe(TypeBuilder<ReviveResult> type);
};

namespace StageServiceConstants {
// Shared by all the actions below; the second number of each tells them apart within the service,
// so it must stay unique here and be the same for client and server.
inline constexpr uint8_t SERVICE_ID = 30;
// The template arguments are the request and the result; void marks an action that is sent without
// a request.
inline constexpr ServiceAction<void, LoadStagesResult> LOAD_STAGES{SERVICE_ID, 1};
inline constexpr ServiceAction<StartStageRequest, StartStageResult> START_STAGE{SERVICE_ID, 2};
inline constexpr ServiceAction<FinishStageRequest, FinishStageResult> FINISH_STAGE{SERVICE_ID, 3};
inline constexpr ServiceAction<void, DoubledStageRewardResult> DOUBLE_REWARD{SERVICE_ID, 4};
inline constexpr ServiceAction<WaveRewardRequest, WaveRewardResult> WAVE_REWARD{SERVICE_ID, 5};
inline constexpr ServiceAction<void, AbandonStageResult> ABANDON_STAGE{SERVICE_ID, 6};
inline constexpr ServiceAction<void, ReviveResult> USE_REVIVE{SERVICE_ID, 7};
}  // namespace StageServiceConstants

void RegisterStageMessages();

}  // namespace Tarnwick
