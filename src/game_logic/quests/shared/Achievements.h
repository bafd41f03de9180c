// Achievements: long-running goals over one statistic, in stages that pay the same reward each. A capped one ends
// after its last listed stage; an uncapped one goes on with a constant increment. Progress counts from the value the
// statistic had when the player's record was made, and is never reset between stages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AchievementDefinition : VersionContentDefinition {
    std::string Description;  // Text key, with the parameter "value" for the current target.
    Selection<ICurrencyDefinition> CurrencyRewardSelection;
    int32_t Amount = 0;  // Paid for each claimed stage.
    Selection<IStatisticDefinition> StatisticDefinition;
    Selection<IStatisticDefinition> AdWatchStatistic{17};  // Carried, never read.
    std::vector<int32_t> Stages;                           // Cumulative targets; at least one.
    int32_t IncrementAfterLastStage = 0;
    bool IsAdsReward = false;  // The quest book does not claim such an achievement.
    bool IsCapped = false;
    std::optional<std::string> RedirectionPlacementId;

    static void Describe(TypeBuilder<AchievementDefinition> type);
};

using IAchievementDefinition = AchievementDefinition;

/// A player's progress through one achievement.
struct Achievement : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IAchievementDefinition> Definition;
    int32_t Stage = 0;  // The number of stages claimed.
    int64_t InitialStatisticValue = 0;

    static void Describe(TypeBuilder<Achievement> type);
};

using IAchievement = Achievement;

/// Each rule resolves the record's definition through the version content of the instance provider, and throws when
/// it is missing.
namespace AchievementExtension {
int32_t GetCurrentTarget(const IAchievement& achievement);
/// 0 without a statistic; the low 32 bits of the growth otherwise.
int32_t GetCurrentProgress(const IAchievement& achievement, const IStatistic* statistic);
bool IsFinished(const IAchievement& achievement);
bool IsCompleted(const IAchievement& achievement, const IStatistic* statistic);
// The same with the definition at hand, as the server resolves it.
int32_t GetCurrentTarget(const IAchievement& achievement, const IAchievementDefinition& definition);
bool IsFinished(const IAchievement& achievement, const IAchievementDefinition& definition);
bool IsCompleted(const IAchievement& achievement, const IAchievementDefinition& definition,
                 const IStatistic* statistic);
}  // namespace AchievementExtension

struct LoadAchievementsRequest : Object {};

struct LoadAchievementsResult : Result {
    std::vector<Ref<IAchievement>> Achievements;

    static void Describe(TypeBuilder<LoadAchievementsResult> type);
};

struct ClaimAchievementRequest : Object {
    int64_t AchievementId = 0;  // The record's id.

    ClaimAchievementRequest() = default;
    explicit ClaimAchievementRequest(int64_t achievementId) : AchievementId(achievementId) {}

    static void Describe(TypeBuilder<ClaimAchievementRequest> type);
};

struct ClaimAchievementResult : Result {
    Ref<IAchievement> Achievement;  // With its stage advanced.
    Ref<CurrencyTransactionDefinition> Reward;

    static void Describe(TypeBuilder<ClaimAchievementResult> type);
};

struct ClaimAllAchievementsResult : Result {
    std::vector<Ref<IAchievement>> ClaimedAchievements;  // Each once, with its new stage.
    Transactions Rewards;                                // One for each claimed stage.

    static void Describe(TypeBuilder<ClaimAllAchievementsResult> type);
};

namespace AchievementServiceConstants {
inline constexpr uint8_t SERVICE_ID = 24;
inline constexpr ServiceAction<ClaimAchievementRequest, ClaimAchievementResult> COLLECT_ACHIEVEMENTS{SERVICE_ID, 1};
inline constexpr ServiceAction<LoadAchievementsRequest, LoadAchievementsResult> LOAD_ACHIEVEMENTS{SERVICE_ID, 2};
inline constexpr ServiceAction<void, ClaimAllAchievementsResult> COLLECT_ALL_ACHIEVEMENTS{SERVICE_ID, 3};

/// The most stages that one collect-all claims of one achievement.
inline constexpr int32_t MAX_STAGES_PER_CLAIM = 50;
inline constexpr auto NOT_COMPLETED = "Achievement is not completed";
inline constexpr auto NOT_FOUND = "Achievement not found";
inline constexpr auto NONE_COMPLETED = "No achievement completed";
}  // namespace AchievementServiceConstants

void RegisterAchievements();

}  // namespace Tarnwick
