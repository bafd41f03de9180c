/*
 * Turns tick counts into calendar dates, Unix times and local times, and back. Calendar work is
 * left to std::chrono, whose days start in 1970 while ticks start in year 1, so EpochDays is added
 * or taken away at each crossing. Conversions between zones get their offset from LocalOffsetAt,
 * where a pinned offset wins over the system's zone. AddTicks saturates, and the range check in
 * the DateTime constructor then raises the error.
 */
#include "runtime/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

#include "runtime/Errors.h"
#include "runtime/Numeric.h"

namespace Quorvel {
namespace {

namespace chrono = std::chrono;

constexpr int64_t EpochTicks = DateTime::UnixEpoch.Ticks();
constexpr int64_t EpochDays = EpochTicks / TimeSpan::TicksPerDay;

// Stands for no pinned offset, so a single atomic holds both the choice and the value.
constexpr int64_t SystemZone = INT64_MIN;
std::atomic<int64_t> localOffsetTicks = SystemZone;

chrono::year_month_day CalendarDate(DateTime instant) {
    return chrono::sys_days(chrono::days(instant.Ticks() / TimeSpan::TicksPerDay - EpochDays));
}

TimeSpan LocalOffsetAt(DateTime utc) {
    // One load serves both the test and the result, so a change on another thread cannot slip in
    // between.
    if (const int64_t ticks = localOffsetTicks; ticks != SystemZone) return TimeSpan(ticks);
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    return localtime_r(&seconds, &local) ? TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond) : TimeSpan::Zero;
}

}  // namespace

void TimeSpan::ThrowTooLong() {
    throw OverflowException("TimeSpan overflowed because the duration is too long.");
}

void DateTime::ThrowOutOfRange() {
    throw ArgumentOutOfRangeException("value", "The date lies outside the years 1 to 9999.");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind(kind) {
    // DaysInMonth also rejects a bad year or month, before chrono sees them.
    if (day < 1 || day > DaysInMonth(year, month)) throw ArgumentOutOfRangeException("day");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException("hour", "Hour, minute and second describe no time of day.");
    }
    const chrono::sys_days date = chrono::year(year) / month / day;
    ticks =
        (date.time_since_epoch().count() + EpochDays) * TimeSpan::TicksPerDay + TimeSpan(hour, minute, second).Ticks();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // A product too large for 64 bits stops at the limit and so fails the range check, where a
    // wrapped one might pass as a date.
    return UnixEpoch.AddTicks(Numeric::SaturatingMultiply(seconds, TimeSpan::TicksPerSecond));
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return UnixEpoch.AddTicks(Numeric::SaturatingMultiply(milliseconds, TimeSpan::TicksPerMillisecond));
}

bool DateTime::IsLeapYear(int year) {
    return DaysInMonth(year, 2) == 29;
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999) ThrowOutOfRange();
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month");
    return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

void DateTime::OverrideLocalOffset(std::optional<TimeSpan> offset) {
    localOffsetTicks = offset ? offset->Ticks() : SystemZone;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DateTime DateTime::AddTicks(int64_t value) const {
    return DateTime(Numeric::SaturatingAdd(ticks, value), kind);
}

DateTime DateTime::AddMonths(int months) const {
    // Months are counted from year 0. 31 January 2024 plus one month gives 24289, which is year
    // 2024 with remainder 1, so February, and the day drops to 29. The time of day is added back
    // at the end because the constructor takes whole seconds only.
    const int64_t total = int64_t{Year()} * 12 + Month() - 1 + months;
    const auto year = static_cast<int>(total / 12);
    const auto month = static_cast<int>(total % 12) + 1;
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month)), 0, 0, 0, kind) + TimeOfDay();
}

DateTime DateTime::AddYears(int years) const {
    return AddMonths(Numeric::SaturatingMultiply(years, 12));
}

DateTime DateTime::AddClamped(TimeSpan span) const {
    return DateTime(std::clamp<int64_t>(Numeric::SaturatingAdd(ticks, span.Ticks()), 0, MaxTicks), kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The zone is looked up by UTC instant, so a first guess finds the right side of a daylight-saving change.
    const DateTime guess = AddClamped(-LocalOffsetAt(*this));
    // The offset found at the guess is applied to the original ticks, not to the guess.
    return AddClamped(-LocalOffsetAt(guess)).WithKind(DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return AddClamped(LocalOffsetAt(*this)).WithKind(DateTimeKind::Local);
}

int64_t DateTime::ToUnixSeconds() const {
    // Each side is cut to whole seconds before subtracting, so times before 1970 round down: half
    // a second before the epoch gives -1, not 0.
    return ticks / TimeSpan::TicksPerSecond - EpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixMilliseconds() const {
    return ticks / TimeSpan::TicksPerMillisecond - EpochTicks / TimeSpan::TicksPerMillisecond;
}

}  // namespace Quorvel
