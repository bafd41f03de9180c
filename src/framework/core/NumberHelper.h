// Small operations on numbers: clamping, closeness, base 62, and sizes as text.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quorvel {

namespace NumberExtensions {

/// Clamps. Unlike std::clamp it takes crossed bounds, and then gives `min`. NaN stays.
template <class T>
constexpr T Range(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return std::max(std::min(value, max), min);
}

/// Whether `value` is a multiple of `modulo`.
constexpr bool Modulo(int64_t value, int32_t modulo) {
    if (modulo == 0) return value == 0;
    return modulo == -1 || value % modulo == 0;
}

/// Equal to within a millionth, relative or absolute.
bool Approximately(float value, int32_t b);

/// Replaces NaN.
template <std::floating_point T>
T IsNull(T value, std::type_identity_t<T> defaultValue) {
    return std::isnan(value) ? defaultValue : value;
}

/// In steps of 1024, with that many decimals from a kilobyte on: "512B", "1.5KB".
std::string FormatBytesInternal(double size, int decimals = 1);
template <class Number>
    requires std::is_arithmetic_v<Number>
std::string FormatBytes(Number size, int decimals = 1) {
    return FormatBytesInternal(static_cast<double>(size), decimals);
}

}  // namespace NumberExtensions

namespace NumberHelper {

inline constexpr std::string_view Base62Digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// Base 62, with "#" for a minus. Zero is the empty text.
std::string Encode(int64_t value);
/// Accepts any text: foreign characters give meaningless values, and long texts wrap.
int64_t Decode(std::string_view text);

/// In steps of 1000, from 1024 on: "1023", "2.5M".
std::string FormatSize(int64_t value, int precision = 2, std::string_view unit = {}, bool addSpace = false);
inline std::string FormatSizeOfBytes(int64_t value) {
    return FormatSize(value, 2, "B", true);
}

}  // namespace NumberHelper
}  // namespace Quorvel
