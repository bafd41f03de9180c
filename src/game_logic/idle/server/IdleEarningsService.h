// Server service 34: idle earnings. Each accrual extends the player's patrol from the last check to now, never past
// the capacity in hours, at the rates of the furthest stage unlocked; a timed claim pays what has accrued and starts a
// new patrol; an energy or advertisement skip adds hours of income and pays at once, a few times a UTC day.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/idle/shared/IdleRecords.h"
#include "runtime/Random.h"

namespace Tarnwick {

/// Each player's patrol: one record for each player.
class IdleEarningsDataRepository final : public PlayerTable<PlayerIdleData> {
public:
    IdleEarningsDataRepository() : PlayerTable("IdlePlayerData") {}

    Ref<PlayerIdleData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
    /// A patrol that starts, and was last claimed and checked, `now`. Not saved.
    Ref<PlayerIdleData> AddNew(int64_t userId, DateTime now) {
        const auto record = PlayerTable::AddNew(userId);
        record->LastEnergyClaim = record->LastAdClaim = record->LastClaim = record->LastCheck = now;
        return record;
    }
};
using IPlayerIdleDataRepository = IdleEarningsDataRepository;

class IdleEarningsService final : public GameService {
public:
    enum class EarningsType { Timed, Ad, Energy };

    /// The income of one accrual step.
    struct EarnedStuffInternal {
        float xp = 0;
        float rewardProgress = 0;  // Points left after this step's rolls.
        CurrencyAmounts currencies;
        std::vector<Ref<RewardTable>> additionalRewards;
    };

    explicit IdleEarningsService(ServerRegistry& server);

    Ref<ClaimResult> ClaimTimedEarnings(const ActionContext& context);
    Ref<Result> CheckCurrentEarningsInternal(const ActionContext& context);
    Ref<Tarnwick::GetEarningsInfo> GetEarningsInfo(const ActionContext& context);
    Ref<ClaimResult> GetEnergyEarnings(const ActionContext& context);
    Ref<ClaimResult> GetAdEarnings(const ActionContext& context);
    Ref<Result> CheckOrCreateProfile(const ActionContext& context);
    Ref<SkipTriesResult> SkipTries(const ActionContext& context);
    Ref<Result> TimeSkip(const ActionContext& context, const Ref<IdleTimeSkipCheatRequest>& request);

private:
    Ref<IdleEarningsDefinition> Definition() const;
    /// The last row that the player's base progress has reached, or none.
    Ref<EarningPerChapter> GetEarningsDefinition(const Session& session) const;
    std::optional<EarnedStuffInternal> CreateIncome(const Session& session, float hours);
    void AddEarnedStuffInternal(const Session& session, PlayerIdleData& record, const EarnedStuffInternal& income);
    EarnedStuff DistributeAccumulatedRewards(const ActionContext& context, PlayerIdleData& record, EarningsType type);
    /// Restarts the day's counters after a UTC midnight; saves nothing.
    Ref<SkipTriesResult> RecheckTodayTries(PlayerIdleData& record) const;
    void UpdateStatistics(const ActionContext& context, const IdleEarningsDefinition& definition,
                          const EarnedStuff& paid, bool quick);
    /// The record accrued up to now, or the error.
    std::pair<Ref<PlayerIdleData>, std::optional<std::string>> UpdateCurrentEarningsInternal(
        const ActionContext& context, bool autosave);
    /// Rolls the extra reward while 100 points or more are waiting.
    std::vector<Ref<RewardTable>> RollExtra(const EarningPerChapter& row, float& progress);
    EarnedStuffInternal RequireIncome(const Session& session, float hours);
    static Ref<ClaimResult> ClaimFailure(const std::string& error);

    Part<IPlayerIdleDataRepository> records{server};
    Random random;
};

namespace ListRewardExtension {
/// Keeps at most one table: later ones merge into the first.
void AddOrMerge(std::vector<Ref<RewardTable>>& tables, const Ref<RewardTable>& table);
void AddOrMerge(std::vector<Ref<RewardTable>>& tables, const std::vector<Ref<RewardTable>>& added);
}  // namespace ListRewardExtension

/// GetDefault gives the rules in force.
class IdleEarningsDefinitionRepository final : public ADefinitionRepository<IdleEarningsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IIdleEarningsDefinitionsRepository = IdleEarningsDefinitionRepository;

}  // namespace Tarnwick
