// The numbers counted for each player, which quests and achievements measure their progress against.
#pragma once

#include <cstdint>
#include <string>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "runtime/Numeric.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// A player has at most one for each definition.
struct Statistic : SerializableObjectWithId {
    int64_t StatisticDefinitionId = 0;
    int64_t Value = 0;
    int64_t UserId = 0;

    Statistic() = default;
    Statistic(int64_t definitionId, int64_t value, int64_t userId)
        : StatisticDefinitionId(definitionId), Value(value), UserId(userId) {}

    void Increase(int64_t amount) { Value = Numeric::SaturatingAdd(Value, amount); }
    void Update(const Statistic& source) { Value = source.Value; }

    static void Describe(TypeBuilder<Statistic> type);
};

using IStatistic = Statistic;

struct StatisticDefinition : VersionContentDefinition {
    std::string Key;
    Asset2DKeyDefinition Asset2DKey;

    static void Describe(TypeBuilder<StatisticDefinition> type);
};

using IStatisticDefinition = StatisticDefinition;

using StatisticDefinitionSelection = Selection<IStatisticDefinition>;

void RegisterStatistics();

}  // namespace Tarnwick
