// Turns values into text and back, the same way in every locale.
//
//     Format("{0} costs {1:N0}", name, 12500)   // "Skull costs 12,500"
//     ToText(0.456f, "0.##")                    // "0.46"
//     TryParse<int>(" -12 ")                    // -12
//
// A number format is a letter with an optional precision (D, E, F, G, N, P, R, X) or a picture made of 0 # . , % and
// literal text, with up to three sections (positive;negative;zero). With no format a double shows up to 15 digits
// and a float up to 7. Shown digits round halves away from zero.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/Enum.h"

namespace Quorvel {

namespace Detail {
std::string FormatSigned(int64_t value, size_t byteCount, std::string_view format);
std::string FormatUnsigned(uint64_t value, std::string_view format);
std::string FormatDouble(double value, std::string_view format);
std::string FormatFloat(float value, std::string_view format);
}  // namespace Detail

/// Takes text, numbers, booleans ("True"), enumerations, anything with ToString, and pointers to or optionals of
/// those; an absent value gives "". An enumeration shows its name if an `EnumName(value)` is declared for it.
template <class T>
std::string ToText(const T& value, [[maybe_unused]] std::string_view format = {}) {
    if constexpr (std::is_null_pointer_v<T> || std::same_as<T, std::nullopt_t>) {
        return {};
    } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
        return value ? value : "";
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::signed_integral<T>) {
        return Detail::FormatSigned(value, sizeof(T), format);
    } else if constexpr (std::unsigned_integral<T>) {
        return Detail::FormatUnsigned(value, format);
    } else if constexpr (std::same_as<T, float>) {
        return Detail::FormatFloat(value, format);
    } else if constexpr (std::floating_point<T>) {
        return Detail::FormatDouble(static_cast<double>(value), format);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { EnumName(value); }) {
            if (format.empty()) return std::string(EnumName(value));
        }
        return ToText(+static_cast<std::underlying_type_t<T>>(value), format);
    } else if constexpr (requires { value.ToString(); }) {
        if constexpr (requires { value.ToString(format); }) {
            if (!format.empty()) return value.ToString(format);
        }
        return value.ToString();
    } else {
        static_assert(requires { *value; }, "This type has no text form: give it a ToString().");
        return value ? ToText(*value, format) : std::string();
    }
}

/// A view of one value to be formatted; the value must outlive it.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value)
        : value(&value), write([](const void* erased, std::string_view format) {
              return ToText(*static_cast<const T*>(erased), format);
          }) {}

    std::string ToString(std::string_view format = {}) const { return write(value, format); }

private:
    const void* value;
    std::string (*write)(const void*, std::string_view);
};

/// Fills each "{index[,width][:format]}"; "{{" and "}}" are braces. A malformed pattern or an index with no
/// argument raises the format error.
std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);
std::string FormatList(std::string_view pattern, std::span<const std::string> arguments);

template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
    const std::array<FormatArgument, sizeof...(Arguments)> list{FormatArgument(arguments)...};
    return FormatList(pattern, std::span<const FormatArgument>(list));
}

template <class Range>
std::string JoinValues(std::string_view separator, const Range& items) {
    std::string result;
    std::string_view gap;
    for (const auto& item : items) {
        result += gap;
        result += ToText(item);
        gap = separator;
    }
    return result;
}

/// Strict parsing of bool, the integer types, float and double. Surrounding white space and a sign are allowed;
/// real numbers may have group commas and an exponent, or be "NaN" or "Infinity".
template <class T>
std::optional<T> TryParse(std::string_view text);

/// As TryParse, but raises the format or the overflow error.
template <class T>
T Parse(std::string_view text);

/// Up to 16 hex digits, with no prefix.
std::optional<uint64_t> TryParseHex(std::string_view text);

}  // namespace Quorvel
