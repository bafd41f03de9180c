/*
 * Counts whole intervals from the start date in minutes, then adds that offset back as a span of
 * whole milliseconds.
 */
#include "game_logic/shop/shared/PeriodicTimer.h"

#include <cmath>

namespace Tarnwick {

TimeSpan HoursToSpan(double hours) {
    const double milliseconds = std::round(hours * 3600.0 * 1000.0);
    // Beyond what a span holds, the longest span.
    if (!(std::abs(milliseconds) < 9.0e14)) return milliseconds < 0 ? TimeSpan::MinValue : TimeSpan::MaxValue;
    return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

DateTime PeriodicTimer::CurrentIntervalStart(DateTime now) const {
    if (intervalLength <= TimeSpan::Zero) return now;
    const double elapsed = (now - startDate).TotalMinutes();
    const double length = intervalLength.TotalMinutes();
    // Floor, unlike truncation, also works before the start: 30 minutes early with 60-minute
    // intervals gives -60, not 0, which would lie after `now`.
    const double minutes = std::floor(elapsed / length) * length;
    return startDate.AddClamped(HoursToSpan(minutes / 60.0));
}

}  // namespace Tarnwick
