// Conversions, tests and text forms for instants and durations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"

namespace Quorvel {

/// How much of an instant or a duration is written. Auto takes the shortest form that loses nothing.
enum class TimePrecision { Auto, Full, Seconds, Minutes, Date };
ENUM_NAMES(TimePrecision, Auto, Full, Seconds, Minutes, Date);

namespace DateTimeHelper {
/// The start of 9999-12-31.
inline constexpr DateTime MaxValue = DateTime::MaxValue.Date();
inline constexpr DateTime UnixValue{DateTime::UnixEpoch.Ticks()};
/// 2000-01-01, from which socket frames count their time.
inline constexpr DateTime MileniumValue{630'822'816'000'000'000};
}  // namespace DateTimeHelper

namespace DateTimeExtensions {

/// An instant that is not marked as UTC is taken as local. Rounds down.
int64_t ToUnixTimeMs(DateTime self);
DateTime FromUnixTimeMs(int64_t milliseconds);

// These ignore the kind and round toward zero.
int64_t ToDurationMilliseconds(DateTime self, DateTime from);
int64_t ToMillisecondsFromUnixTime(DateTime self);
int64_t ToMillisecondsFromMileniumTime(DateTime self);
TimeSpan ToMileniumDuration(DateTime self);

/// How long ago it was.
TimeSpan ToDuration(DateTime self);

/// Week 1 holds the first of January, and weeks begin on Monday.
int16_t WeekOfYear(DateTime self);
/// Monday is the first day.
int16_t DayOfWeek(DateTime self, bool fromZero = true);

/// One of the values that stand for "never set" or "for ever".
bool IsUndefined(DateTime self);
std::optional<DateTime> ToNullable(DateTime self);

/// Whether it was at least `interval` ago.
bool IsOver(DateTime self, TimeSpan interval, bool minValueIsFalse = true);
/// Whether it was at most `interval` ago.
bool IsLess(DateTime self, TimeSpan interval, bool minValueIsFalse = true);

/// "2024-03-05T07:00:09.120", cut to the precision.
std::string ToString(DateTime self, TimePrecision precision);
inline std::string ToAlignedString(DateTime self, TimePrecision precision = TimePrecision::Auto) {
    return ToString(self, precision);
}
std::string ToDurationString(DateTime self, TimePrecision precision = TimePrecision::Auto);

}  // namespace DateTimeExtensions

namespace TimeSpanExtensions {

TimeSpan Milliseconds(int64_t count);
/// Rounded to whole milliseconds.
TimeSpan Seconds(double count);
constexpr TimeSpan Minutes(int count) {
    return {0, count, 0};
}
constexpr TimeSpan Hours(int count) {
    return {count, 0, 0};
}
constexpr TimeSpan Days(int count) {
    return {count, 0, 0, 0};
}

constexpr bool IsUndefined(TimeSpan self) {
    return self == TimeSpan::Zero || self == TimeSpan::MinValue;
}
constexpr bool IsPositive(TimeSpan self) {
    return self > TimeSpan::Zero;
}

/// Stops at the ends of the 32-bit range.
int32_t ToMillisecondsSafe(TimeSpan self);

/// "01.02:03:04.005", without days and milliseconds that are zero, cut to the precision. No time at all is "0".
std::string ToString(TimeSpan self, TimePrecision precision);
inline std::string ToAlignedString(TimeSpan self, TimePrecision precision = TimePrecision::Auto) {
    return ToString(self, precision);
}

}  // namespace TimeSpanExtensions
}  // namespace Quorvel
