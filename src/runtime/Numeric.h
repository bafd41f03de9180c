// Arithmetic that is defined for every input. Use it wherever a value comes from content, a save or a peer, since
// plain C++ leaves overflow, division by zero and out-of-range float conversion undefined.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace Quorvel::Numeric {

[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowDivideByZero();

/// Rounds halves to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2.
template <std::floating_point F>
F Round(F value) {
    return std::nearbyint(value);
}

/// Rounds to 0..15 decimals, halves to even.
double Round(double value, int decimals);

/// Drops the fraction. Values beyond the range give its nearest end; NaN gives 0.
template <std::integral I = int32_t>
constexpr I ToInt(double value) {
    if (value != value) return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

template <std::integral I = int32_t>
I RoundToInt(double value) {
    return ToInt<I>(Round(value));
}

template <std::integral I = int32_t>
I FloorToInt(double value) {
    return ToInt<I>(std::floor(value));
}

template <std::integral I = int32_t>
I CeilToInt(double value) {
    return ToInt<I>(std::ceil(value));
}

/// Rounds halves to even; NaN and values beyond the range raise the overflow error.
template <std::integral I = int32_t>
I CheckedRoundToInt(double value) {
    const double rounded = Round(value);
    const double lowest = static_cast<double>(std::numeric_limits<I>::min());
    const double pastHighest = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2;
    if (!(rounded >= lowest && rounded < pastHighest)) ThrowOverflow();
    return static_cast<I>(rounded);
}

template <std::integral To, std::integral From>
constexpr To SaturatingCast(From value) {
    if (std::in_range<To>(value)) return static_cast<To>(value);
    return std::cmp_less(value, 0) ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

template <std::integral To, std::integral From>
constexpr To CheckedCast(From value) {
    if (!std::in_range<To>(value)) ThrowOverflow();
    return static_cast<To>(value);
}

// The first operand decides the type of each operation below.

template <std::integral I>
constexpr I WrappingAdd(I a, std::type_identity_t<I> b) {
    I result{};
    __builtin_add_overflow(a, b, &result);
    return result;
}

template <std::integral I>
constexpr I WrappingSubtract(I a, std::type_identity_t<I> b) {
    I result{};
    __builtin_sub_overflow(a, b, &result);
    return result;
}

template <std::integral I>
constexpr I WrappingMultiply(I a, std::type_identity_t<I> b) {
    I result{};
    __builtin_mul_overflow(a, b, &result);
    return result;
}

template <std::integral I>
constexpr I SaturatingAdd(I a, std::type_identity_t<I> b) {
    I result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I SaturatingSubtract(I a, std::type_identity_t<I> b) {
    I result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

template <std::integral I>
constexpr I SaturatingMultiply(I a, std::type_identity_t<I> b) {
    I result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a > 0) == (b > 0) ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I CheckedAdd(I a, std::type_identity_t<I> b) {
    I result{};
    if (__builtin_add_overflow(a, b, &result)) ThrowOverflow();
    return result;
}

template <std::integral I>
constexpr I CheckedSubtract(I a, std::type_identity_t<I> b) {
    I result{};
    if (__builtin_sub_overflow(a, b, &result)) ThrowOverflow();
    return result;
}

template <std::integral I>
constexpr I CheckedMultiply(I a, std::type_identity_t<I> b) {
    I result{};
    if (__builtin_mul_overflow(a, b, &result)) ThrowOverflow();
    return result;
}

/// Raises an error for a zero divisor and for the one quotient that does not fit.
template <std::integral I>
constexpr I Divide(I a, std::type_identity_t<I> b) {
    if (b == 0) ThrowDivideByZero();
    if (std::cmp_equal(b, -1)) return CheckedSubtract<I>(0, a);
    return static_cast<I>(a / b);
}

/// Has the sign of `a`. Raises an error for a zero divisor.
template <std::integral I>
constexpr I Remainder(I a, std::type_identity_t<I> b) {
    if (b == 0) ThrowDivideByZero();
    return std::cmp_equal(b, -1) ? I{0} : static_cast<I>(a % b);
}

}  // namespace Quorvel::Numeric
