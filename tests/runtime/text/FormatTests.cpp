/*
 * Checks how values become text and text becomes values, and the arithmetic and calendar rules
 * beneath that. Most tests are tables of inputs with exact expected results, and the failing input
 * is printed to identify its row. Parsing is tested mainly at the ends of each type's range and
 * with malformed text, where a refusal and an overflow are told apart. The zone test uses a
 * stepped run, whose clock starts at a known time.
 */
#include <gtest/gtest.h>

#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Scheduler.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

TEST(Format, WritesRealNumbers) {
    // Rounding follows the decimal digits, halves away from zero: 2.675 gives 2.68 although the
    // stored double lies slightly below it. A value that rounds to zero loses its minus sign and
    // takes a picture's third section, so -0.2 gives "none". Commas just before the decimal point
    // each divide by a thousand, turning 1234567 into 1.2M; after the point they do nothing.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.1, "G17", "0.10000000000000001"},
        {1e15, "", "1E+15"},
        {0.0001, "", "0.0001"},
        {0.000015, "", "1.5E-05"},
        {1234567.891, "N0", "1,234,568"},
        {-999.995, "N2", "-1,000.00"},
        {2.675, "F2", "2.68"},
        {-0.001, "F1", "0.0"},
        {0.5, "F0", "1"},
        {0.126, "P1", "12.6 %"},
        {12345.678, "E2", "1.23E+004"},
        {0.456, "0.##", "0.46"},
        {3, "0.##", "3"},
        {0.5, "#.00", ".50"},
        {0.05, "0.0#", "0.05"},
        {7, "00", "07"},
        {1234567, "#,##0", "1,234,567"},
        {1234567, "0.#,,", "1234567"},
        {1234567, "0,,.#'M'", "1.2M"},
        {0.255, "0.#%", "25.5%"},
        {5, "+0;-0;none", "+5"},
        {-5, "+0;-0;none", "-5"},
        {-0.2, "+0;-0;none", "none"},
        {-1.5, "x0.0", "-x1.5"},
        // A picture longer than those kept inline.
        {1234.5, "'The horde has grown to '#,##0.00' demons'", "The horde has grown to 1,234.50 demons"},
        {-2, "'The horde has grown to '0' demons';'The horde is smaller by '0", "The horde is smaller by 2"},
        {-INFINITY, "N0", "-Infinity"},
    };
    for (const auto& [value, format, text] : cases) EXPECT_EQ(ToText(value, format), text) << format;
    // A float is written with seven digits of its own; widened to double first, 0.1f would show
    // its error in more digits.
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(16777216.0f), "1.677722E+07");
}

TEST(Format, WritesIntegers) {
    // The magnitude of this value does not fit in int64_t, so it cannot simply be negated before
    // writing.
    EXPECT_EQ(ToText(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
    // Hexadecimal uses the width of the argument's own type: -7 as an int gives eight digits, an
    // int8_t of -1 gives two.
    EXPECT_EQ(Format("{0:D3} {0:X} {1:x4} {2:x2}", -7, 255, int8_t{-1}), "-007 FFFFFFF9 00ff ff");
    EXPECT_THROW(ToText(1, "Q"), FormatException);
}

TEST(Format, FillsPatternsAndRefusesMalformedOnes) {
    // Width counts characters and not bytes: "é" takes two bytes in UTF-8 but still gets three
    // spaces. An empty optional writes nothing.
    EXPECT_EQ(Format("{{{1}}} [{0,4}] [{0,-4}] {2}{3}", "é", true, std::optional<int>(), 'c'),
              "{True} [   é] [é   ] c");
    EXPECT_EQ(Format("{0:hh\\:mm}", TimeSpan(1, 2, 3)), "01:02");
    // "{1}" is well formed but has no argument to name. The last width has no positive counterpart
    // in 32 bits, so dropping its sign would overflow.
    for (const char* pattern : {"{", "}", "{}", "{1}", "{x}", "{0,}", "{-1}", "{0,-2147483648}"}) {
        EXPECT_THROW(Format(pattern, 1), FormatException) << pattern;
    }
}

// A line longer than a string's own room is written into one block, as long as its items are short; a short one takes
// none. The pattern's doubled braces and places do not count towards its length.
TEST(Format, WritesALineIntoOneBlock) {
    struct Case {
        const char* pattern;
        int64_t blocks;
    };
    for (const auto& [pattern, blocks] : {Case{"Unpausing - paused stack counter: {0},  currentState: {1}", 1},
                                          Case{"{0} and {1}", 0}, Case{"{{{0}}} {1,4}: {0:0.##}", 0}}) {
        // Counted around Format alone, before the check can allocate for its message.
        const int64_t before = AllocationCount();
        const std::string text = Format(pattern, 3, "Running");
        EXPECT_EQ(AllocationCount() - before, blocks) << text;
    }
    // Items longer than a first guess at the length must still come out whole; the number of
    // blocks is left open here.
    EXPECT_EQ(Format("Unpausing - paused stack counter: {0},  currentState: {1}", 12345678, std::string(40, 'x')),
              "Unpausing - paused stack counter: 12345678,  currentState: " + std::string(40, 'x'));
}

TEST(Parse, IsStrict) {
    EXPECT_EQ(Parse<int>(" -2147483648 "), INT32_MIN);
    EXPECT_EQ(Parse<uint64_t>("+18446744073709551615"), UINT64_MAX);
    // Thousands commas are accepted in the whole part of a real number, but not after the point
    // and not in an int.
    EXPECT_EQ(Parse<double>("-1,234.5e1"), -12345);
    // Too small for a float becomes zero, while too large, as in 1e60 below, throws.
    EXPECT_EQ(Parse<float>("1e-60"), 0);
    EXPECT_TRUE(Parse<bool>("TRUE"));
    for (const char* text : {"", "-", "--1", "1 2", "1.0", "0x10", "1,000"}) EXPECT_FALSE(TryParse<int>(text)) << text;
    for (const char* text : {"", ".", "inf", "1e", "--1", "1.2,3"}) EXPECT_FALSE(TryParse<double>(text)) << text;
    EXPECT_THROW(Parse<int>("2147483648"), OverflowException);
    EXPECT_THROW(Parse<unsigned>("-1"), OverflowException);
    EXPECT_THROW(Parse<float>("1e60"), OverflowException);
}

TEST(Numeric, IsDefinedAtTheEdges) {
    // Halves go to the even neighbour, unlike in text formatting: 2.5 gives 2 and -3.5 gives -4.
    EXPECT_EQ(Numeric::RoundToInt(2.5), 2);
    EXPECT_EQ(Numeric::RoundToInt(-3.5), -4);
    EXPECT_EQ(Numeric::ToInt(NAN), 0);
    // 2^63 is one above INT64_MAX, so it is clamped here, while the checked version below throws.
    EXPECT_EQ(Numeric::ToInt<int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(Numeric::SaturatingMultiply(INT32_MIN, 2), INT32_MIN);
    EXPECT_EQ(Numeric::SaturatingSubtract(0, INT32_MIN), INT32_MAX);
    // The built-in operator is undefined for this pair, because the quotient 2^31 does not fit;
    // the remainder is still 0.
    EXPECT_EQ(Numeric::Remainder(INT32_MIN, -1), 0);
    EXPECT_THROW(Numeric::Divide(INT32_MIN, -1), OverflowException);
    EXPECT_THROW(Numeric::CheckedRoundToInt<int64_t>(0x1p63), OverflowException);
}

TEST(DateTime, FollowsTheCalendar) {
    const DateTime leapDay(2024, 2, 29, 23, 5, 9);
    EXPECT_EQ(leapDay.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(leapDay.DayOfYear(), 60);
    // 2025 has no 29 February, so the day is cut back to the month's last.
    EXPECT_EQ(leapDay.AddYears(1), DateTime(2025, 2, 28, 23, 5, 9));
    EXPECT_EQ(leapDay.AddMonths(-3), DateTime(2023, 11, 29, 23, 5, 9));
    EXPECT_EQ(leapDay.ToString("ddd d MMM yy, h:mm tt"), "Thu 29 Feb 24, 11:05 PM");
    // One tick before the epoch counts as -1 ms: the division rounds down, not towards zero.
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-1).ToUnixMilliseconds(), -1);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(INT64_MAX), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan::FromDays(1e9), OverflowException);
}

TEST(DateTime, ConvertsBetweenZones) {
    const SteppedRun run;
    DateTime::OverrideLocalOffset(TimeSpan(-3, -30, 0));
    // The run's clock starts at 12:00 UTC, and three and a half hours less gives 08:30.
    EXPECT_EQ(DateTime::Now().ToIsoString(), "2025-01-06T08:30:00-03:30");
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::Parse(DateTime::Now().ToIsoString()), DateTime::UtcNow());
}

TEST(DateTime, ReadsWhatItWritesAndNothingElse) {
    // The fraction keeps just the digits it needs, and a time without a zone mark comes back
    // without one.
    for (const char* text : {"0001-01-01T00:00:00", "9999-12-31T23:59:59.9999999Z", "2024-05-01T10:20:30.12Z"}) {
        EXPECT_EQ(DateTime::Parse(text).ToIsoString(), text);
    }
    EXPECT_EQ(DateTime::Parse("11/14/2023 22:13:20").ToString(), "11/14/2023 22:13:20");
    for (const char* text : {"", "2024", "2023-02-29", "0000-01-01", "2024-01-01T24:00", "2024-01-01T10:00:00.x"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }

    // The last value is the lowest 64-bit tick count, whose magnitude is one too large for a
    // positive span.
    for (const char* text : {"00:00:00", "-1.02:03:04.0050000", "-10675199.02:48:05.4775808"}) {
        EXPECT_EQ(TimeSpan::Parse(text).ToString(), text);
    }
    EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan::FromDays(3));
    // An hour of 24 is refused and not carried into a day, and the last text lies past the largest
    // span.
    for (const char* text : {"", "24:00", "1.5", "10675199.23:00:00"}) EXPECT_FALSE(TimeSpan::TryParse(text)) << text;
}

}  // namespace
}  // namespace Quorvel
