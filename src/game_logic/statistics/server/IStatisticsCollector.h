// How server code reads and raises a player's statistics.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/session/shared/Session.h"
#include "game_logic/statistics/shared/StatisticMessages.h"

namespace Tarnwick {

/// One counter for each player and statistic.
class StatisticsRepository final : public PlayerTable<Statistic> {
public:
    StatisticsRepository() : PlayerTable("StatisticTable") {}

    /// The player's statistics; of two records of one statistic the first counts.
    Records GetAllUserStatistics(const Session& session) const;
    /// None when the player has no record of it; nothing is made.
    Ref<Statistic> GetUserStatistic(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &Statistic::StatisticDefinitionId, definitionId);
    }
};
using IStatisticsRepository = StatisticsRepository;

struct StatisticUpdate {
    int64_t statisticDefinitionId = 0;
    int64_t value = 0;  // Added to the statistic.
};

class IStatisticsCollector : public virtual Object {
public:
    /// For a statistic that the player does not have yet, one of value 0 that is not stored.
    virtual Ref<Statistic> GetUserStatistic(const ActionContext& context, int64_t definitionId) = 0;

    /// Adds `value`, saves, tells the client and runs the trigger.
    virtual void UpdateStatistic(const ActionContext& context, int64_t definitionId, int64_t value) = 0;

    /// Applies the updates and saves; telling the client is left to the caller.
    virtual Ref<StatisticChangeData> UpdateStatistics(const Session& session,
                                                      const std::vector<StatisticUpdate>& updates) = 0;
    void UpdateStatistics(const ActionContext& context, const std::vector<StatisticUpdate>& updates) {
        context->Add(UpdateStatistics(*context->Session, updates));
    }
    /// Adds the same value to each.
    void UpdateStatistics(const ActionContext& context, const std::vector<int64_t>& definitionIds, int64_t value);
};

/// A host may provide one to hear of every UpdateStatistic.
class IStatisticTrigger : public virtual Object {
public:
    virtual void Create(const ActionContext& context, const StatisticChangeData& changed) = 0;
};

}  // namespace Tarnwick
