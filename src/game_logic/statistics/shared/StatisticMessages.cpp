/*
 * Collects changed statistics by definition id, so a definition appears once however often it is
 * added, and describes the two message types for the type registry.
 */
#include "game_logic/statistics/shared/StatisticMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadStatisticsResult::Describe(TypeBuilder<LoadStatisticsResult> type) {
    type.Base<Result>().Fields(FIELD(Statistics));
}

void StatisticChangeData::Describe(TypeBuilder<StatisticChangeData> type) {
    type.Fields(FIELD(Data));
}

void StatisticChangeData::Add(const Ref<Statistic>& source) {
    // The first statistic is held by reference, so a later one for its definition writes into that
    // same object.
    if (!Data.TryAdd(source->StatisticDefinitionId, source)) Data.at(source->StatisticDefinitionId)->Update(*source);
}

void StatisticChangeData::AddRange(const StatisticChangeData& other) {
    for (const auto& [id, statistic] : other.Data) Add(statistic);
}

void RegisterStatisticMessages() {
    RegisterTypes<LoadStatisticsResult, StatisticChangeData>();
}

}  // namespace Tarnwick
