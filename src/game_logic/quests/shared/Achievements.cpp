/*
 * Describes the fields of the achievement types and their messages, and works out an achievement's
 * target, progress and completion. An achievement stores only its stage and the statistic's value
 * at its start; the rest is computed from these, the definition and the current statistic. The
 * overloads without a definition resolve it themselves and throw when it is missing, then call
 * those that take one.
 */
#include "game_logic/quests/shared/Achievements.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void AchievementDefinition::Describe(TypeBuilder<AchievementDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Description), FIELD(CurrencyRewardSelection), FIELD(Amount),
                                                 FIELD(StatisticDefinition), FIELD(AdWatchStatistic), FIELD(Stages),
                                                 FIELD(IncrementAfterLastStage), FIELD(IsAdsReward), FIELD(IsCapped),
                                                 FIELD(RedirectionPlacementId));
}

void Achievement::Describe(TypeBuilder<Achievement> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Definition), FIELD(Stage).NeverNegative(),
                                                 FIELD(InitialStatisticValue).NeverNegative());
}

void LoadAchievementsResult::Describe(TypeBuilder<LoadAchievementsResult> type) {
    type.Base<Result>().Fields(FIELD(Achievements));
}

void ClaimAchievementRequest::Describe(TypeBuilder<ClaimAchievementRequest> type) {
    type.Fields(FIELD(AchievementId));
}

void ClaimAchievementResult::Describe(TypeBuilder<ClaimAchievementResult> type) {
    type.Base<Result>().Fields(FIELD(Achievement), FIELD(Reward));
}

void ClaimAllAchievementsResult::Describe(TypeBuilder<ClaimAllAchievementsResult> type) {
    type.Base<Result>().Fields(FIELD(ClaimedAchievements), FIELD(Rewards));
}

namespace AchievementExtension {

namespace {

const IAchievementDefinition& DefinitionOf(const IAchievement& achievement) {
    const auto definition = achievement.Definition.GetOrDefault();
    if (!definition)
        throw InvalidOperationException(
            Format("Missing achievement definition {0}", achievement.Definition.DefinitionId));
    return *definition;
}

/// Signed 32-bit arithmetic that wraps instead of overflowing.
int32_t Wrapped(int64_t value) {
    // Keeps the low 32 bits by going through unsigned types: 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

int32_t GetCurrentTarget(const IAchievement& achievement) {
    return GetCurrentTarget(achievement, DefinitionOf(achievement));
}

int32_t GetCurrentTarget(const IAchievement& achievement, const IAchievementDefinition& definition) {
    // Guards the front() and back() calls below, which are undefined on an empty list.
    if (definition.Stages.empty())
        throw InvalidOperationException(Format("Achievement definition {0} has no stages", definition.Id));
    const auto& stages = definition.Stages;
    const auto count = static_cast<int64_t>(stages.size());
    const int64_t stage = achievement.Stage;
    if (stage >= 0 && stage < count) return stages[static_cast<size_t>(stage)];
    if (stage < 0) return stages.front();
    // A capped achievement past its stages keeps the last target.
    if (definition.IsCapped) return stages.back();
    return Wrapped(int64_t{stages.back()} + (stage - count) * int64_t{definition.IncrementAfterLastStage});
}

int32_t GetCurrentProgress(const IAchievement& achievement, const IStatistic* statistic) {
    // Without a statistic there is no progress yet, which is not an error.
    if (!statistic) return 0;
    // Growth since the start: a value of 130 with an initial 100 gives 30. The subtraction is
    // unsigned because signed overflow would be undefined.
    return Wrapped(static_cast<int64_t>(static_cast<uint64_t>(statistic->Value) -
                                        static_cast<uint64_t>(achievement.InitialStatisticValue)));
}

bool IsFinished(const IAchievement& achievement) {
    return IsFinished(achievement, DefinitionOf(achievement));
}

bool IsFinished(const IAchievement& achievement, const IAchievementDefinition& definition) {
    // Stage counts from zero, so with three stages a capped achievement is finished at 3, while 2
    // is still its last open stage. An uncapped one never finishes.
    return definition.IsCapped && achievement.Stage >= static_cast<int64_t>(definition.Stages.size());
}

bool IsCompleted(const IAchievement& achievement, const IStatistic* statistic) {
    return IsCompleted(achievement, DefinitionOf(achievement), statistic);
}

bool IsCompleted(const IAchievement& achievement, const IAchievementDefinition& definition,
                 const IStatistic* statistic) {
    // Must come before the comparison: a finished achievement still has the last target, so its
    // progress could meet it again and count as completed once more. It also spares a capped
    // definition without stages the exception in GetCurrentTarget.
    if (IsFinished(achievement, definition)) return false;
    return GetCurrentProgress(achievement, statistic) >= GetCurrentTarget(achievement, definition);
}

}  // namespace AchievementExtension

void RegisterAchievements() {
    RegisterDefinitions<AchievementDefinition>();
    RegisterTypes<Achievement, LoadAchievementsRequest, LoadAchievementsResult, ClaimAchievementRequest,
                  ClaimAchievementResult, ClaimAllAchievementsResult>();
}

}  // namespace Tarnwick
