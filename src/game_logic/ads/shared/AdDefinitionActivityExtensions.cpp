/*
 * Answers from a definition, a player's record and the clock whether a placement can be used,
 * whether that use is free and whether a refill is due. Both cycles of a placement, watch and
 * meta, go through the same four-argument IsTimeForReset with their own type, hours and last
 * refill time. IsAdAvailable needs both cycles to agree, but it does not look at the global
 * window: AreGlobalAdLimitsSatisfied is a separate question that a caller has to ask as well.
 */
#include "game_logic/ads/shared/AdDefinitionActivityExtensions.h"

#include <cmath>

namespace Tarnwick::AdDefinitionActivityExtensions {

TimeSpan HoursToSpan(float hours) {
    // The product is taken in double, so 0.5 hours gives exactly 1,800,000 milliseconds.
    const double milliseconds = std::round(static_cast<double>(hours) * 3'600'000.0);
    return TimeSpan::FromMilliseconds(milliseconds);
}

bool IsTimeForReset(DateTime lastResetTime, AdActivityResetType resetType, float hourlyResetTime,
                    const ITime& timeProvider) {
    const DateTime now = timeProvider.DateTime();
    switch (resetType) {
        case AdActivityResetType::Daily:
            // Whole days since the midnight that began the day of the last refill, truncated toward zero.
            return (now - lastResetTime.Date()).Ticks() / TimeSpan::TicksPerDay > 0;
        // The comparison is strict: with 4 hours, a refill exactly 4 hours old is not due yet.
        case AdActivityResetType::Hourly: return now - lastResetTime > HoursToSpan(hourlyResetTime);
        case AdActivityResetType::PerDay:
            // A later calendar day, not merely another day of the month: the 5th of the next month is due, and a
            // clock set back is not.
            return now.Date() > lastResetTime.Date();
        default: return false;
    }
}

bool IsTimeForReset(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider) {
    return IsTimeForReset(adActivity.LastResetTime, definition.ResetType, definition.HourlyResetTime, timeProvider);
}

bool IsTimeForMetaReset(const IAdActivityDefinition& definition, const IAdActivity& adActivity,
                        const ITime& timeProvider) {
    return IsTimeForReset(adActivity.LastMetaResetTime, definition.MetaCycleResetType,
                          definition.MetaCycleHourlyResetTime, timeProvider);
}

bool IsAdAvailable(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider) {
    // An empty budget blocks the use unless its refill is due; Manual never becomes due by the
    // clock.
    if (definition.ResetType != AdActivityResetType::None && adActivity.WatchAmountLeft <= 0) {
        if (definition.ResetType == AdActivityResetType::Manual) return false;
        if (!IsTimeForReset(definition, adActivity, timeProvider)) return false;
    }
    if (definition.MetaCycleResetType == AdActivityResetType::None) return true;
    if (definition.MetaCycleMaxUses > 0 && adActivity.MetaUsesLeft > 0) return true;
    if (definition.MetaCycleResetType == AdActivityResetType::Manual) return false;
    return IsTimeForMetaReset(definition, adActivity, timeProvider);
}

bool IsAdFree(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider) {
    if (definition.MetaCycleFreeCharges > 0 && adActivity.MetaFreeChargesLeft >= 1) return true;
    // This relies on the order of the enum: None and Manual stand before Daily, so neither of them
    // gets here.
    if (definition.MetaCycleResetType >= AdActivityResetType::Daily)
        return IsTimeForMetaReset(definition, adActivity, timeProvider);
    return false;
}

bool AreGlobalAdLimitsSatisfied(const IAdActivityDefinition& definition, const IAdLimitsDefinition& adLimitsDefinition,
                                const IAdLimits& adLimits, const ITime& timeProvider) {
    if (definition.AdType != AdType::RewardedVideo) return true;
    const DateTime windowEnd = adLimits.LastResetTime.AddClamped(HoursToSpan(adLimitsDefinition.RvGlobalCooldownHours));
    // A window that has ended, even at this very instant, counts as refilled, so the configured
    // amount decides and not the stale remainder.
    if (windowEnd <= timeProvider.DateTime()) return adLimitsDefinition.RvGlobalWatchAmount > 0;
    return adLimits.WatchAmountLeft > 0;
}

}  // namespace Tarnwick::AdDefinitionActivityExtensions
