// The placements of advertisements, and what a player has left of each.
#pragma once

#include <cstdint>

#include "data/version_contents/Selection.h"
#include "game_logic/ads/shared/AdType.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// How a budget refills; with None it is unlimited.
enum class AdActivityResetType { None, Manual, Daily, Hourly, PerDay };
ENUM_NAMES(AdActivityResetType, None, Manual, Daily, Hourly, PerDay);

struct AdActivityDefinition : VersionContentDefinition {
    AdType AdType{};
    AdActivityResetType ResetType{};
    Ref<IRequirement> PlayRequirement;  // Only the client checks it.
    int32_t WatchAmount = 0;            // For each cycle.
    float HourlyResetTime = 0;
    Selection<ICurrencyDefinition> InternalRewardToken;  // One unit for each watch.
    Selection<IStatisticDefinition> WatchStatistic;
    AdActivityResetType MetaCycleResetType{};
    float MetaCycleHourlyResetTime = 0;
    int32_t MetaCycleFreeCharges = 0;  // Uses that show no advertisement.
    int32_t MetaCycleMaxUses = 0;      // Free or not; counted only above 0.

    static void Describe(TypeBuilder<AdActivityDefinition> type);
};

/// A player has one for each placement.
struct AdActivity : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IAdActivityDefinition> Definition;
    int32_t WatchAmountLeft = 0;
    DateTime LastResetTime{};
    DateTime LastWatchedTime{};
    int32_t MetaFreeChargesLeft = 0;
    int32_t MetaUsesLeft = 0;
    DateTime LastMetaResetTime{};

    static void Describe(TypeBuilder<AdActivity> type);
};

using IAdActivity = AdActivity;

void RegisterAdActivity();

}  // namespace Tarnwick
