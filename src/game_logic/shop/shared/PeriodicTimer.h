// The periods of a periodic shop timer: intervals of one length, counted from a start in both directions.
#pragma once

#include "runtime/DateTime.h"
#include "runtime/Object.h"

namespace Tarnwick {

class PeriodicTimer {
public:
    PeriodicTimer(DateTime startDate, TimeSpan intervalLength) : startDate(startDate), intervalLength(intervalLength) {}

    /// The start of the interval that holds `now`; `now` itself when the length is not positive.
    DateTime CurrentIntervalStart(DateTime now) const;
    DateTime CurrentIntervalEnd(DateTime now) const { return CurrentIntervalStart(now).AddClamped(intervalLength); }
    /// More than zero and at most one interval.
    TimeSpan CalculateTimeUntilNextInterval(DateTime now) const { return CurrentIntervalEnd(now) - now; }

private:
    DateTime startDate;
    TimeSpan intervalLength;
};

/// Hours as a span, rounded to the nearest millisecond.
TimeSpan HoursToSpan(double hours);

}  // namespace Tarnwick
