// A number far beyond the range of a double: a double times a power of 1000. It is kept so that the double shows
// below 1000 at two decimals, and as at least 1 unless the power is 0.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Quorvel {

class BigDouble {
public:
    /// The powers of 1000 that have a one-letter suffix.
    enum Magnitude : uint32_t { k = 1, M, G, T, P, E, Z, Y };

    /// The named magnitudes.
    static constexpr uint32_t MAGNITUDE_COUNT = 8;
    static constexpr uint32_t MAX_MAGNITUDE_SYMBOL = Y;
    static constexpr uint32_t SYMBOL_COUNT = 26;
    /// The last power with a suffix, "zz".
    static constexpr uint32_t MAX_RECOMMENDED_MAGNITUDE = MAX_MAGNITUDE_SYMBOL + SYMBOL_COUNT * SYMBOL_COUNT;
    /// That of the infinities.
    static constexpr uint32_t MAXMAX_MAGNITUDE = UINT32_MAX;
    /// Leaves room for the 102 powers that the largest double adds.
    static constexpr uint32_t MAX_MAGNITUDE = MAXMAX_MAGNITUDE - 102;

    static const BigDouble NaN, PositiveInfinity, NegativeInfinity;
    static const BigDouble MaxRecommendedValue, MinRecommendedValue, MaxValue, MinValue;
    static const BigDouble One, Zero, MinusOne, Epsilon;

    constexpr BigDouble() = default;
    /// Raises the overflow error when the power would leave its range.
    BigDouble(double number, uint32_t magnitude = 0);

    /// Reads what Serialize writes.
    static std::optional<BigDouble> TryParse(std::string_view text);
    static BigDouble Parse(std::string_view text);

    static BigDouble Abs(BigDouble value) { return {std::abs(value.number), value.magnitude}; }
    static BigDouble Pow(BigDouble value, uint32_t exponent);
    static BigDouble Sqrt(BigDouble value);
    static BigDouble Min(BigDouble a, BigDouble b) { return a < b || a.IsNaN() ? a : b; }
    static BigDouble Max(BigDouble a, BigDouble b) { return a > b || a.IsNaN() ? a : b; }
    /// -1, 0 or 1; an error for NaN.
    static int Sign(BigDouble value);

    bool IsNaN() const { return std::isnan(number); }
    bool IsFinite() const { return std::isfinite(number); }
    bool IsInfinity() const { return std::isinf(number); }
    bool IsPositiveInfinity() const { return IsInfinity() && number > 0; }
    bool IsNegativeInfinity() const { return IsInfinity() && number < 0; }

    double GetRawNumber() const { return number; }
    uint32_t GetRawMagnitude() const { return magnitude; }
    uint32_t GetBase1000Exponent() const { return magnitude; }
    int64_t GetBase10Exponent() const { return int64_t{3} * magnitude; }
    /// None when it does not fit.
    std::optional<double> TryGetDouble() const;

    /// To two decimals, with a suffix: "1.5k", "12M", then "1aa" to "1zz", then "OVERFLOW" or "UNDERFLOW".
    std::string ToString(std::string_view format = {}) const;
    /// "1.5x10^9".
    std::string ToStringEng() const;
    /// "1.5m3", with nothing lost.
    std::string Serialize() const;

    // Unlike the operators, these take NaN as equal to itself, and as before all else.
    int CompareTo(BigDouble other) const;
    bool Equals(BigDouble other) const { return CompareTo(other) == 0; }
    size_t GetHashCode() const;

    friend bool operator==(BigDouble, BigDouble) = default;
    friend std::partial_ordering operator<=>(BigDouble a, BigDouble b);

    BigDouble operator+() const { return *this; }
    BigDouble operator-() const { return {-number, magnitude}; }
    friend BigDouble operator+(BigDouble a, BigDouble b);
    friend BigDouble operator-(BigDouble a, BigDouble b) { return a + -b; }
    /// The powers wrap beyond their range, here and in Pow.
    friend BigDouble operator*(BigDouble a, BigDouble b) { return {a.number * b.number, a.magnitude + b.magnitude}; }
    friend BigDouble operator/(BigDouble a, BigDouble b);

private:
    void NormalizeNumber();
    /// Both numbers at the larger magnitude; the smaller-magnitude one is scaled down only when both are finite.
    static std::tuple<double, double, uint32_t> NormalizeNumberMagnitudes(BigDouble a, BigDouble b);
    /// A suffix letter outside 'a' to 'z' is the out-of-range error for "symbol".
    static char CheckSymbolRange(char symbol);

    double number = 0;
    uint32_t magnitude = 0;
};

}  // namespace Quorvel
