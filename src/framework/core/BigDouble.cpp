/*
 * Does arithmetic, comparison and text conversion on numbers held as a double and a power of 1000.
 * Operations work out a raw number and power and hand both to the constructor, which settles zero,
 * NaN and infinity and normalizes the rest. Comparison, hashing and the suffixes of ToString rely
 * on that single form, so a new operation must build its result through the constructor too. A
 * power that normalizing pushes out of range raises the overflow error, which TryParse turns into
 * none.
 */
#include "framework/core/BigDouble.h"

#include <algorithm>
#include <limits>

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Limits = std::numeric_limits<double>;

double Thousands(double power) {
    return std::pow(1000.0, power);
}

// 1,500,000 has a log10 of about 6.18, a third of which floors to 2. Rounding near an exact power
// can make this one too low, which the loop in NormalizeNumber makes good.
int FloorLog1000(double positive) {
    return Numeric::FloorToInt(std::log10(positive) / 3);
}

// From 1e16 on a double has no decimals left to round, and multiplying the largest ones by 100
// would overflow.
double TwoDecimals(double value) {
    return std::abs(value) < 1e16 ? std::round(value * 100) / 100 : value;
}

}  // namespace

const BigDouble BigDouble::NaN{Limits::quiet_NaN()};
const BigDouble BigDouble::PositiveInfinity{Limits::infinity()};
const BigDouble BigDouble::NegativeInfinity{-Limits::infinity()};
// The number shows as 999.99. From 999.995 up it would show as 1000 and be stepped up to a power
// that has no suffix.
const BigDouble BigDouble::MaxRecommendedValue{999.9944444444444, MAX_RECOMMENDED_MAGNITUDE};
const BigDouble BigDouble::MinRecommendedValue = -MaxRecommendedValue;
// Normalizes to about 179.77 at the power of the infinities, so only the number tells it from
// them.
const BigDouble BigDouble::MaxValue{Limits::max(), MAX_MAGNITUDE};
const BigDouble BigDouble::MinValue = -MaxValue;
const BigDouble BigDouble::One{1};
const BigDouble BigDouble::Zero{};
const BigDouble BigDouble::MinusOne{-1};
const BigDouble BigDouble::Epsilon{Limits::denorm_min()};

BigDouble::BigDouble(double value, uint32_t power) : number(value), magnitude(power) {
    // A fixed power for each special value lets the ordering put the infinities outermost and
    // keeps zero equal to zero whatever power was passed in.
    if (number == 0 || IsNaN()) {
        magnitude = 0;
    } else if (IsInfinity()) {
        magnitude = MAXMAX_MAGNITUDE;
    } else {
        NormalizeNumber();
    }
}

// Steps down first, then up: 0.0005 at power 2 becomes 0.5 at 1, then 500 at 0, while 1,500,000 at
// power 0 becomes 1.5 at 2. At power 0 a number below 1 stays as it is.
void BigDouble::NormalizeNumber() {
    // What shows as 1.00 is not stepped down, or 0.999996k would not survive negation or a round trip through text.
    const auto showsAsThousand = [this](double scale) { return TwoDecimals(std::abs(number) * scale) >= 1000; };
    while (magnitude > 0 && !showsAsThousand(1000)) {
        number *= 1000;
        --magnitude;
    }
    while (showsAsThousand(1)) {
        // 999.996 shows as 1000 yet floors to 0 steps; without the minimum of 1 the loop would
        // never end.
        const auto steps = static_cast<uint32_t>(std::max(1, FloorLog1000(std::abs(number))));
        magnitude = Numeric::CheckedAdd(magnitude, steps);
        number /= Thousands(steps);
    }
}

std::optional<BigDouble> BigDouble::TryParse(std::string_view text) {
    // These words contain no 'm', so they must be taken before the search for the mark.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") return Quorvel::Parse<double>(text);
    const size_t mark = text.find('m');
    if (mark == std::string_view::npos || Text::Contains(text, ",")) return std::nullopt;
    const auto value = Quorvel::TryParse<double>(text.substr(0, mark));
    const auto power = Quorvel::TryParse<uint32_t>(text.substr(mark + 1));
    if (!value || !power) return std::nullopt;
    try {
        // The input need not be normalized: "1500m0" reads as 1.5 at power 1. "1000m4294967295"
        // would need one power more than fits and gives none.
        return BigDouble(*value, *power);
    } catch (const OverflowException&) {
        return std::nullopt;
    }
}

BigDouble BigDouble::Parse(std::string_view text) {
    if (const auto value = TryParse(text)) return *value;
    throw FormatException("Input string was not in a correct format.");
}

BigDouble BigDouble::Pow(BigDouble value, uint32_t exponent) {
    return {std::pow(value.number, exponent), value.magnitude * exponent};
}

// Halves the power; when it is odd, the spare 1000 goes under the root. So 4k is the root of 4000,
// about 63.25 at power 0.
BigDouble BigDouble::Sqrt(BigDouble value) {
    return {std::sqrt(value.number * Thousands(value.magnitude % 2)), value.magnitude / 2};
}

int BigDouble::Sign(BigDouble value) {
    if (value.IsNaN()) throw ArgumentException("Function does not accept floating point Not-a-Number values.", "value");
    return (value.number > 0) - (value.number < 0);
}

// NaN and the infinities give none as well.
std::optional<double> BigDouble::TryGetDouble() const {
    const double value = number * Thousands(magnitude);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::string BigDouble::ToString(std::string_view format) const {
    const std::string shown = ToText(TwoDecimals(number), format);
    if (magnitude == 0 || !IsFinite()) return shown;
    if (magnitude <= MAX_MAGNITUDE_SYMBOL) return shown + "kMGTPEZY"[magnitude - 1];
    if (magnitude > MAX_RECOMMENDED_MAGNITUDE) return number >= 0 ? "OVERFLOW" : "UNDERFLOW";

    // Two letters count in base 26 from power 9: 9 is "aa", 35 is "ba" and 684 is "zz". Larger
    // powers have returned above, as their first letter would pass 'z'.
    const uint32_t pair = magnitude - MAX_MAGNITUDE_SYMBOL - 1;
    return shown + CheckSymbolRange(static_cast<char>('a' + pair / SYMBOL_COUNT)) +
           CheckSymbolRange(static_cast<char>('a' + pair % SYMBOL_COUNT));
}

char BigDouble::CheckSymbolRange(char symbol) {
    if (symbol < 'a') throw ArgumentOutOfRangeException("symbol", "Below min");
    if (symbol > 'z') throw ArgumentOutOfRangeException("symbol", "Above max");
    return symbol;
}

std::string BigDouble::ToStringEng() const {
    return IsFinite() ? Format("{0:G17}x10^{1}", number, GetBase10Exponent()) : ToText(number);
}

std::string BigDouble::Serialize() const {
    return IsFinite() ? Format("{0:G17}m{1}", number, magnitude) : ToText(number);
}

int BigDouble::CompareTo(BigDouble other) const {
    if (IsNaN() || other.IsNaN()) return other.IsNaN() - IsNaN();
    return (*this > other) - (*this < other);
}

// Equals takes all NaNs as equal, so they must share one hash.
size_t BigDouble::GetHashCode() const {
    return (IsNaN() ? 0 : std::hash<double>()(number)) ^ magnitude;
}

// Orders by signed power, then by number: -3M has the key (-2, -3) and comes before -2k with (-1,
// -2). NaN must leave first, because Sign throws on it.
std::partial_ordering operator<=>(BigDouble a, BigDouble b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    const auto key = [](BigDouble value) {
        return std::pair(int64_t{value.magnitude} * BigDouble::Sign(value), value.number);
    };
    return key(a) <=> key(b);
}

std::tuple<double, double, uint32_t> BigDouble::NormalizeNumberMagnitudes(BigDouble a, BigDouble b) {
    const uint32_t larger = std::max(a.magnitude, b.magnitude);
    // Past a gap of 102 powers the divisor is infinite and the smaller number becomes 0, far below
    // the larger one's precision anyway.
    if (!a.IsFinite() || !b.IsFinite() || a.magnitude == b.magnitude) return {a.number, b.number, larger};
    if (a.magnitude < b.magnitude) return {a.number / Thousands(b.magnitude - a.magnitude), b.number, larger};
    return {a.number, b.number / Thousands(a.magnitude - b.magnitude), larger};
}

BigDouble operator+(BigDouble a, BigDouble b) {
    const auto [left, right, magnitude] = BigDouble::NormalizeNumberMagnitudes(a, b);
    return {left + right, magnitude};
}

BigDouble operator/(BigDouble a, BigDouble b) {
    // The unsigned difference of the powers would wrap here, so the gap is divided out of the
    // number: 6k / 3M is 2 / 1000, or 0.002.
    if (a.magnitude < b.magnitude) return a.number / b.number / Thousands(b.magnitude - a.magnitude);
    return {a.number / b.number, a.magnitude - b.magnitude};
}

}  // namespace Quorvel
