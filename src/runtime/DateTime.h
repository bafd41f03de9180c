// Instants and durations as plain values, counted in ticks of 100 ns.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel {

/// A signed duration. Arithmetic that leaves the range raises the overflow error.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks(FromWide(Wide{days} * TicksPerDay + Wide{hours} * TicksPerHour + Wide{minutes} * TicksPerMinute +
                         Wide{seconds} * TicksPerSecond + Wide{milliseconds} * TicksPerMillisecond)) {}

    // Fractions are rounded to the nearest tick.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double value) { return Scaled(value, TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double value) { return Scaled(value, TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double value) { return Scaled(value, TicksPerMinute); }
    static constexpr TimeSpan FromHours(double value) { return Scaled(value, TicksPerHour); }
    static constexpr TimeSpan FromDays(double value) { return Scaled(value, TicksPerDay); }

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]" or a number of days.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    static TimeSpan Parse(std::string_view text);

    constexpr int64_t Ticks() const { return ticks; }

    // The components, each with the sign of the whole.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    /// The absolute value.
    constexpr TimeSpan Duration() const { return ticks < 0 ? -*this : *this; }

    /// "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    /// A pattern of d, h, m, s, f and F runs; other characters, 'quoted' text and \-escapes stand for themselves.
    std::string ToString(std::string_view format) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan(FromWide(-Wide{ticks})); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(FromWide(Wide{ticks} + other.ticks)); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(FromWide(Wide{ticks} - other.ticks)); }
    constexpr TimeSpan operator*(double factor) const { return Scaled(factor, ticks); }
    constexpr TimeSpan operator/(double divisor) const { return Scaled(static_cast<double>(ticks) / divisor, 1); }
    constexpr double operator/(TimeSpan other) const {
        return static_cast<double>(ticks) / static_cast<double>(other.ticks);
    }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    using Wide = __int128_t;

    [[noreturn]] static void ThrowTooLong();

    static constexpr int64_t FromWide(Wide value) {
        if (value < INT64_MIN || value > INT64_MAX) ThrowTooLong();
        return static_cast<int64_t>(value);
    }

    static constexpr TimeSpan Scaled(double value, int64_t ticksPerUnit) {
        const double exact = value * static_cast<double>(ticksPerUnit);
        if (!(exact >= -0x1p63 && exact < 0x1p63)) ThrowTooLong();
        const auto whole = static_cast<int64_t>(exact);
        const double fraction = exact - static_cast<double>(whole);
        return TimeSpan(whole + (fraction >= 0.5) - (fraction <= -0.5));
    }

    int64_t ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// An instant of the years 1 to 9999; leaving them raises the out-of-range error. Comparisons ignore the kind.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks(ticks), kind(kind) {
        if (ticks < 0 || ticks > MaxTicks) ThrowOutOfRange();
    }
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // These three read the replaceable clock.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    /// Reads ISO 8601 ("2024-05-01", "2024-05-01T10:20:30.1234567Z") and "05/01/2024 10:20:30". A text with "Z" or
    /// an offset gives a UTC instant, any other an unspecified one.
    static std::optional<DateTime> TryParse(std::string_view text);
    static DateTime Parse(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    /// Pins the local zone to a fixed distance from UTC, for repeatable runs; none returns to the system's zone.
    static void OverrideLocalOffset(std::optional<TimeSpan> offset);

    constexpr int64_t Ticks() const { return ticks; }
    constexpr DateTimeKind Kind() const { return kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    constexpr Quorvel::DayOfWeek DayOfWeek() const {
        return static_cast<Quorvel::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }
    constexpr DateTime Date() const { return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind); }

    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const { return *this + TimeSpan::FromMilliseconds(value); }
    DateTime AddSeconds(double value) const { return *this + TimeSpan::FromSeconds(value); }
    DateTime AddMinutes(double value) const { return *this + TimeSpan::FromMinutes(value); }
    DateTime AddHours(double value) const { return *this + TimeSpan::FromHours(value); }
    DateTime AddDays(double value) const { return *this + TimeSpan::FromDays(value); }
    /// A day that the target month lacks becomes its last.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    /// Stops at MinValue and MaxValue instead of raising an error.
    DateTime AddClamped(TimeSpan span) const;

    /// The same ticks under another kind.
    constexpr DateTime WithKind(DateTimeKind newKind) const { return DateTime(ticks, newKind); }
    /// An unspecified instant is taken as local.
    DateTime ToUniversalTime() const;
    /// An unspecified instant is taken as UTC.
    DateTime ToLocalTime() const;
    // The ticks are taken as UTC whatever the kind.
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    /// "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// One of the letters o, s, u, r, d, D, t, T, g, G, or a pattern such as "yyyy-MM-dd HH:mm:ss.fff".
    std::string ToString(std::string_view format) const;
    /// ISO 8601 with only as many fraction digits as needed, then "Z" (UTC), the offset (local) or nothing.
    std::string ToIsoString() const;

    constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(ticks - other.ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    [[noreturn]] static void ThrowOutOfRange();

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};
inline constexpr DateTime DateTime::UnixEpoch{621'355'968'000'000'000, DateTimeKind::Utc};

}  // namespace Quorvel

template <>
struct std::hash<Quorvel::TimeSpan> {
    size_t operator()(Quorvel::TimeSpan value) const { return static_cast<size_t>(value.Ticks()); }
};

template <>
struct std::hash<Quorvel::DateTime> {
    size_t operator()(Quorvel::DateTime value) const { return static_cast<size_t>(value.Ticks()); }
};
