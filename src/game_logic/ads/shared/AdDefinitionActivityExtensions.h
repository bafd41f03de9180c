// The availability rules of the advertisement placements, shared by the server, which applies the refills and counts
// the uses, and the client, which mirrors the refills in its cache. None of them changes its arguments.
#pragma once

#include "framework/core/ITime.h"
#include "game_logic/ads/shared/AdActivity.h"

namespace Tarnwick {

namespace AdDefinitionActivityExtensions {

/// Hours as a span of whole milliseconds, halves away from zero.
TimeSpan HoursToSpan(float hours);

/// The placement's own budgets allow a use now. A budget that is due for a refill counts as full.
bool IsAdAvailable(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider);
/// The watch budget is due for a refill.
bool IsTimeForReset(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider);
/// The meta cycle is due for a refill.
bool IsTimeForMetaReset(const IAdActivityDefinition& definition, const IAdActivity& adActivity,
                        const ITime& timeProvider);
/// A use now needs no advertisement.
bool IsAdFree(const IAdActivityDefinition& definition, const IAdActivity& adActivity, const ITime& timeProvider);
/// The window on rewarded videos allows one now; other kinds are never held back.
bool AreGlobalAdLimitsSatisfied(const IAdActivityDefinition& definition, const IAdLimitsDefinition& adLimitsDefinition,
                                const IAdLimits& adLimits, const ITime& timeProvider);

/// The due test of one cycle, from its last refill.
bool IsTimeForReset(DateTime lastResetTime, AdActivityResetType resetType, float hourlyResetTime,
                    const ITime& timeProvider);

}  // namespace AdDefinitionActivityExtensions

}  // namespace Tarnwick
