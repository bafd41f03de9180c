// The damage sums of one battle, by the weapon, minion or hex that did or took it.
#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

enum class AbilityType;

struct StatisticKey {
    AbilityType entityType{};
    int64_t definitionId = 0;

    bool operator==(const StatisticKey&) const = default;
    int32_t GetHashCode() const {
        return static_cast<int32_t>(definitionId ^ (definitionId >> 32)) ^ (static_cast<int32_t>(entityType) * 397);
    }
};
using DamageStatistics = OrderedMap<StatisticKey, int32_t>;

}  // namespace Tarnwick
