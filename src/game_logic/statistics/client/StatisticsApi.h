// The client's cache of the player's statistics, and the listeners that follow one statistic each.
#pragma once

#include "communication/IApi.h"
#include "game_logic/statistics/shared/StatisticMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class ClientStatisticListener : public virtual Object {
public:
    explicit ClientStatisticListener(int64_t statisticDefinitionId) : StatisticDefinitionId(statisticDefinitionId) {}

    virtual void Update(const Statistic& statistic) = 0;

    const int64_t StatisticDefinitionId;
};
using IClientStatisticListener = ClientStatisticListener;

class IStatisticsApi : public virtual IApi {
public:
    /// Replaces the cache with the server's list; listeners stay.
    virtual Task<Ref<Result>> GetStatistics() = 0;
    /// `change` may be none.
    virtual void UpdateStatistics(const Ref<StatisticChangeData>& change) = 0;
    /// Holds the listener until it is removed, and calls it at once if its statistic is cached.
    virtual void RegisterListener(Ref<ClientStatisticListener> listener) = 0;
    virtual void RemoveListener(const Ref<ClientStatisticListener>& listener) = 0;
    /// Whether its value is above 0.
    virtual bool DoesStatisticExist(int64_t definitionId) const = 0;
    /// Drops listeners and cache.
    virtual void Clear() = 0;
};

Ref<IStatisticsApi> MakeStatisticsApi();

}  // namespace Tarnwick
