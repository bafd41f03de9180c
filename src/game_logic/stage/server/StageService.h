// Server service 30: the rules of a battle run as the server sees them. It takes the price of a stage, keeps the run
// in progress, rolls the wave rewards as waves are reported, sells revives, pays the end of the stage and its
// doubling, and keeps the player's best result on each stage.
#pragma once

#include <memory>
#include <unordered_map>

#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/stage/server/StageBounds.h"
#include "game_logic/stage/server/StageDrops.h"
#include "game_logic/stage/server/StageRepositories.h"
#include "game_logic/stage/shared/StageMessages.h"

namespace Tarnwick {

class StageService final : public GameService {
public:
    static constexpr auto NO_ACTIVE_BATTLE = "No active battle";
    static constexpr auto INCORRECT_WAVE = "Incorrect wave number";
    static constexpr auto INVALID_WAVE_REPORT = "Invalid wave report";
    static constexpr auto NO_AD_WATCHED = "No advertisement was watched for the doubled reward";
    /// More safes than any stage holds; a larger claim is a forged result.
    static constexpr int32_t MAX_SAFES = 1000;
    /// How far a battle's own clock may run ahead of the server's: a picture within 5% of one step counts as one, and
    /// the two clocks are read a few frames apart.
    static constexpr double BATTLE_PACE_ALLOWANCE = 1.1;
    static constexpr double BATTLE_TIME_ALLOWANCE_SECONDS = 5;

    explicit StageService(ServerRegistry& server);

    Ref<LoadStagesResult> LoadStages(const Ref<Session>& session);
    Ref<StartStageResult> StartStage(const ActionContext& context, const Ref<StartStageRequest>& request);
    Ref<FinishStageResult> FinishStage(const ActionContext& context, const Ref<FinishStageRequest>& request);
    Ref<DoubledStageRewardResult> DoubleReward(const ActionContext& context);
    Ref<WaveRewardResult> GenerateWaveReward(const Ref<Session>& session, const Ref<WaveRewardRequest>& request);
    Ref<AbandonStageResult> AbandonStage(const ActionContext& context);
    Ref<ReviveResult> UseRevive(const ActionContext& context);

    /// Refills the counters of the stage's in-battle advertisements that are reset by hand.
    std::vector<Ref<IAdActivity>> ResetInBattleAdActivities(const Session& session, const StageDefinition& stage);
    static bool IsRewardRowCurrency(const RewardTypeReference& reference, int64_t currencyId);

private:
    Ref<StageDefinition> FindStage(int64_t id) const;
    Ref<RewardTable> Roll(const Selection<IRewardTableDefinition>& table) const;
    Ref<RewardTable> RollEndReward(const StageDefinition& stage, const StageResult& result, bool firstVictory) const;
    /// Whether a report of this wave index is within the stage's waves.
    bool IsWaveOfStage(const StageDefinition& stage, int32_t wave) const;
    /// Whether the result's time and collected currencies fit the run of this player that it ends.
    bool IsWithinTheRun(int64_t userId, const StageResult& result);
    /// Whether the result's gold and bosses are within what a battle of the stage can bring.
    bool IsWithinTheStage(const StageDefinition& stage, const StageResult& result);
    /// Whether the kills reported for the player's run, of each kind and in all, are within what the stage's waves can
    /// send in the time that the run can have taken, `reportedSeconds` by the battle's own clock.
    bool IsWithinTheWaves(int64_t userId, const ActiveStage& run, const StageDefinition& stage, const CountsById& kills,
                          double reportedSeconds);
    /// The longest that the player's battle can have run, in seconds of its own clock.
    double LongestBattleSeconds(int64_t userId) const;
    StageDrops& Drops();
    StageBounds& Bounds();
    void UpdateStatistics(const ActionContext& context, const StageResult& result);
    static void ResetRun(ActiveStage& run);

    Part<IStageRepository> stages{server};
    Part<IActiveStageRepository> activeStages{server};
    Part<IAdActivityRepository> adActivities{server};
    /// The server's uptime at the start of each player's run begun in this launch. A run begun in an earlier one has
    /// none: the battle's clock starts again from nought when the game resumes it.
    std::unordered_map<int64_t, TimeSpan> battleStarts;
    /// The kills that a run begun in an earlier launch held when this launch first heard of it: the battle resumes
    /// with them, and counts on from there.
    std::unordered_map<int64_t, CountsById> killsBeforeLaunch;
    std::unique_ptr<StageDrops> drops;
    const IVersionContent* dropsContent = nullptr;
    std::unique_ptr<StageBounds> bounds;
    const IVersionContent* boundsContent = nullptr;
};

}  // namespace Tarnwick
