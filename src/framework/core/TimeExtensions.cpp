/*
 * Turns instants into milliseconds, week numbers, ages and text, and builds and prints durations.
 * IsOver, IsLess and ToDurationString share ToDuration, which reads the UTC clock anew on each
 * call. For text, Auto is first resolved to a concrete precision, which then picks the pattern.
 */
#include "framework/core/TimeExtensions.h"

#include <cmath>

#include "framework/core/UnixTimestamp.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Quorvel {

// The format chooses the form: {0} is the stored timestamp, {1} the same moment as a DateTime.
std::string UnixTimestamp::ToString(std::string_view format) const {
    return Format(format, timestamp, ToDateTime());
}

namespace DateTimeExtensions {
namespace {

// Tests from fine to coarse, so the first part that is not zero decides: 07:00:00.000 gives
// Minutes and midnight gives Date. Ticks below a millisecond are not looked at.
TimePrecision ShortestLossless(DateTime instant) {
    if (instant.Millisecond() != 0) return TimePrecision::Full;
    if (instant.Second() != 0) return TimePrecision::Seconds;
    return instant.Minute() != 0 || instant.Hour() != 0 ? TimePrecision::Minutes : TimePrecision::Date;
}

}  // namespace

int64_t ToUnixTimeMs(DateTime self) {
    return UnixTimestamp(self).Milliseconds();
}

DateTime FromUnixTimeMs(int64_t milliseconds) {
    return DateTime::FromUnixMilliseconds(milliseconds);
}

int64_t ToDurationMilliseconds(DateTime self, DateTime from) {
    return (self - from).Ticks() / TimeSpan::TicksPerMillisecond;
}

int64_t ToMillisecondsFromUnixTime(DateTime self) {
    return ToDurationMilliseconds(self, DateTimeHelper::UnixValue);
}

int64_t ToMillisecondsFromMileniumTime(DateTime self) {
    return ToDurationMilliseconds(self, DateTimeHelper::MileniumValue);
}

TimeSpan ToMileniumDuration(DateTime self) {
    return self - DateTimeHelper::MileniumValue;
}

// The subtraction ignores the kind, so `self` has to be in UTC. An instant still to come gives a
// negative span.
TimeSpan ToDuration(DateTime self) {
    return DateTime::UtcNow() - self;
}

// The weekday of the first of January, 0 to 6, pads the day count. In 2023 that day was a Sunday,
// so 2 January gives (1 + 6) / 7 + 1 = 2.
int16_t WeekOfYear(DateTime self) {
    const int daysBeforeNewYear = DayOfWeek(DateTime(self.Year(), 1, 1));
    return static_cast<int16_t>((self.DayOfYear() - 1 + daysBeforeNewYear) / 7 + 1);
}

int16_t DayOfWeek(DateTime self, bool fromZero) {
    return static_cast<int16_t>((static_cast<int>(self.DayOfWeek()) + 6) % 7 + (fromZero ? 0 : 1));
}

bool IsUndefined(DateTime self) {
    return self == DateTime::MinValue || self == DateTime::MaxValue || self == DateTimeHelper::UnixValue ||
           self == DateTimeHelper::MaxValue;
}

std::optional<DateTime> ToNullable(DateTime self) {
    return IsUndefined(self) ? std::nullopt : std::optional(self);
}

// DateTime::MinValue is answered before any arithmetic. By default it is neither over nor less, so
// IsLess is not the negation of IsOver; both also hold when the age equals the interval.
bool IsOver(DateTime self, TimeSpan interval, bool minValueIsFalse) {
    return self == DateTime::MinValue ? !minValueIsFalse : ToDuration(self) >= interval;
}

bool IsLess(DateTime self, TimeSpan interval, bool minValueIsFalse) {
    return self == DateTime::MinValue ? !minValueIsFalse : ToDuration(self) <= interval;
}

std::string ToString(DateTime self, TimePrecision precision) {
    switch (precision) {
        case TimePrecision::Auto: return ToString(self, ShortestLossless(self));
        case TimePrecision::Full: return self.ToString("yyyy-MM-ddTHH:mm:ss.fff");
        case TimePrecision::Seconds: return self.ToString("yyyy-MM-ddTHH:mm:ss");
        case TimePrecision::Minutes: return self.ToString("yyyy-MM-ddTHH:mm");
        case TimePrecision::Date: return self.ToString("yyyy-MM-dd");
    }
    throw NotSupportedException(Format("Not supported formating for '{0}'", precision));
}

std::string ToDurationString(DateTime self, TimePrecision precision) {
    return TimeSpanExtensions::ToString(ToDuration(self), precision);
}

}  // namespace DateTimeExtensions

namespace TimeSpanExtensions {

TimeSpan Milliseconds(int64_t count) {
    return TimeSpan(Numeric::CheckedMultiply(count, TimeSpan::TicksPerMillisecond));
}

TimeSpan Seconds(double count) {
    return Milliseconds(Numeric::CheckedRoundToInt<int64_t>(std::round(count * 1000)));
}

int32_t ToMillisecondsSafe(TimeSpan self) {
    return Numeric::ToInt(self.TotalMilliseconds());
}

// Half a millisecond is "0" with Auto but "00:00:00" with Full. Date has no form of its own here
// and prints hours and minutes, as Minutes does.
std::string ToString(TimeSpan self, TimePrecision precision) {
    if (precision == TimePrecision::Auto) {
        if (self.Ticks() / TimeSpan::TicksPerMillisecond == 0) return "0";
        precision = TimePrecision::Full;
    }
    if (self == TimeSpan::Zero) return "0";

    std::string pattern = self < TimeSpan::Zero ? "-" : "";
    pattern += self.Days() != 0 ? "dd.hh:mm" : "hh:mm";
    if (precision == TimePrecision::Full || precision == TimePrecision::Seconds) pattern += ":ss";
    if (precision == TimePrecision::Full && self.Milliseconds() != 0) pattern += ".fff";
    return self.ToString(pattern);
}

}  // namespace TimeSpanExtensions
}  // namespace Quorvel
