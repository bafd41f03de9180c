// How statistics reach the client: all at once when it loads, then as changes that ride on other actions' results.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct LoadStatisticsResult : Result {
    std::vector<Ref<IStatistic>> Statistics;

    static void Describe(TypeBuilder<LoadStatisticsResult> type);
};

struct StatisticChangeData : IContextData {
    OrderedMap<int64_t, Ref<IStatistic>> Data;  // By definition id.

    /// A statistic that is held already takes the value of the new one.
    void Add(const Ref<Statistic>& source);
    void AddRange(const StatisticChangeData& other);

    static void Describe(TypeBuilder<StatisticChangeData> type);
};

struct LoadStatisticsRequest : Object {};

namespace StatisticConstants {
inline constexpr uint8_t SERVICE_ID = 13;
inline constexpr ServiceAction<LoadStatisticsRequest, LoadStatisticsResult> LOAD_STATISTICS{SERVICE_ID, 1};
}  // namespace StatisticConstants

void RegisterStatisticMessages();

}  // namespace Tarnwick
