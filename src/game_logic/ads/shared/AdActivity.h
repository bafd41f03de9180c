// The placements of advertisements, what a player has left of each, and the global limits on rewarded videos.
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

/// How a budget refills; with None it is unlimited. Every day boundary is a UTC midnight.
enum class AdActivityResetType {
    None,
    Manual,
    /// Deprecated: "Use Per Day for actual daily, or Hourly for fixed 24h intervals ". It keeps working.
    Daily,
    Hourly,
    PerDay
};
ENUM_NAMES(AdActivityResetType, None, Manual, Daily, Hourly, PerDay);

struct AdActivityDefinition : VersionContentDefinition {
    AdType AdType{};
    AdActivityResetType ResetType{};
    Ref<IRequirement> PlayRequirement;  // Only the client checks it.
    int32_t WatchAmount = 0;            // For each cycle.
    float HourlyResetTime = 0;
    Selection<ICurrencyDefinition> InternalRewardToken;  // One unit for each watch; empty for none.
    Selection<IStatisticDefinition> WatchStatistic;      // Raised by one for each watch; empty for none.
    AdActivityResetType MetaCycleResetType{};            // None: no meta cycle.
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
    /// A watch that its placement's reward has not paid yet: the reward takes it, so that each watch pays once.
    bool UnpaidWatch = false;

    static void Describe(TypeBuilder<AdActivity> type);
};

using IAdActivity = AdActivity;

/// The game uses the first row only.
struct AdLimitsDefinition : VersionContentDefinition {
    float RvGlobalCooldownHours = 0;  // The length of the window.
    int32_t RvGlobalWatchAmount = 0;  // Rewarded videos in each window, over all placements.
    Ref<IRequirement> IsAdFree;       // Once it holds on the server, the window stops nobody.

    static void Describe(TypeBuilder<AdLimitsDefinition> type);
};

using IAdLimitsDefinition = AdLimitsDefinition;

/// At most one for each player.
struct AdLimits : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IAdLimitsDefinition> Definition;
    DateTime LastResetTime{};  // The start of the current window.
    int32_t WatchAmountLeft = 0;

    static void Describe(TypeBuilder<AdLimits> type);
};

using IAdLimits = AdLimits;

void RegisterAdActivity();

}  // namespace Tarnwick
