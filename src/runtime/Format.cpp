/*
 * Fills the places of a pattern with formatted values, and reads numbers and booleans back from
 * text without regard to locale. FormatList copies literal text and hands what stands between two
 * braces to FillItem, which itself uses TryParse to read the index and the width. Parse and
 * TryParse trim the text and pass it to the Read overload for the type; Read reports a std::errc,
 * which the one turns into exceptions and the other into an empty optional. No state is kept
 * between calls.
 */
#include "runtime/Format.h"

#include <charconv>
#include <limits>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

constexpr size_t npos = std::string_view::npos;

/// Bounds the padding that a translated pattern can ask for.
constexpr int MaxWidth = 1'000'000;

[[noreturn]] void ThrowBadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

/// Fills one "index[,width][:format]".
std::string FillItem(std::string_view item, std::span<const FormatArgument> arguments) {
    const size_t colon = item.find(':');
    // The comma is looked for only before the colon, so in "0,8:#,##0" the width is 8 and the
    // later comma stays in the format.
    const auto head = item.substr(0, colon);
    const size_t comma = head.find(',');
    const auto index = TryParse<size_t>(head.substr(0, comma));
    const auto width = comma == npos ? 0 : TryParse<int>(head.substr(comma + 1));
    // The range check also keeps the negation of the width below from overflowing.
    if (!index || !width || *width < -MaxWidth || *width > MaxWidth) ThrowBadFormat();
    // This inner Format has its argument 0, so the recursion stops there.
    if (*index >= arguments.size()) throw FormatException(Format("The format has no argument {0}.", *index));

    std::string text = arguments[*index].ToString(colon == npos ? "" : item.substr(colon + 1));
    if (*width == 0) return text;
    return *width > 0 ? Text::PadLeft(text, static_cast<size_t>(*width))
                      : Text::PadRight(text, static_cast<size_t>(-*width));
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(space);
    return first == npos ? std::string_view() : text.substr(first, text.find_last_not_of(space) - first + 1);
}

/// Steps past a sign and tells whether it was a minus.
bool TakeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

// Text left over is an error: "12x" stops at the x and is refused. Empty text fails inside
// from_chars.
template <class T, class... Options>
std::errc ReadWhole(std::string_view text, T& value, Options... options) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, options...);
    return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

std::errc Read(std::string_view text, bool& value) {
    value = Text::EqualsIgnoreCase(text, "true");
    return value || Text::EqualsIgnoreCase(text, "false") ? std::errc() : std::errc::invalid_argument;
}

template <std::integral T>
std::errc Read(std::string_view text, T& value) {
    const bool negative = TakeSign(text);
    uint64_t magnitude = 0;
    // An unsigned from_chars takes no minus, so a second sign, as in "+-5", is refused here.
    if (const auto error = ReadWhole(text, magnitude); error != std::errc()) return error;
    // The builtins compute exactly and then check the fit in T: "-128" fits a signed char, "128"
    // does not, and "-1" overflows an unsigned type while "-0" gives 0.
    const bool overflows =
        negative ? __builtin_sub_overflow(0, magnitude, &value) : __builtin_add_overflow(0, magnitude, &value);
    return overflows ? std::errc::result_out_of_range : std::errc();
}

template <std::floating_point T>
std::errc Read(std::string_view text, T& value) {
    if (text == "NaN") {
        value = std::numeric_limits<T>::quiet_NaN();
        return {};
    }
    const T sign = TakeSign(text) ? -1 : 1;
    if (text == "Infinity") {
        value = sign * std::numeric_limits<T>::infinity();
        return {};
    }
    // Refuses a second sign, and the "inf" and "nan" spellings that from_chars would accept.
    if (text.find_first_of("0123456789.") != 0) return std::errc::invalid_argument;

    // Commas are dropped only before the point or exponent: "1,234.5" becomes "1234.5", while
    // "1.2,3" keeps its comma and fails.
    const auto whole = text.substr(0, text.find_first_of(".eE"));
    std::string plain(whole);
    std::erase(plain, ',');
    plain += text.substr(whole.size());
    auto error = ReadWhole(plain, value);
    // from_chars reports too large and too small alike; reading again in a wider type, where there
    // is one, tells them apart.
    if (long double wide = 0;
        error == std::errc::result_out_of_range && ReadWhole(plain, wide) == std::errc() && wide < 1) {
        value = 0;  // Too small to tell from zero is no error.
        error = {};
    }
    value *= sign;
    return error;
}

}  // namespace

namespace {

/// The characters of the pattern outside its places, a doubled brace counted once: what the text holds at least.
size_t LiteralLength(std::string_view pattern) {
    size_t length = 0;
    for (size_t i = 0; i < pattern.size(); ++i, ++length) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            ++i;
        } else if (c == '{') {
            const size_t close = pattern.find('}', i);
            if (close == npos) break;
            i = close;
            // Cancels the loop's own increment, so a place counts nothing: "{0} costs {1:N0}"
            // gives 7.
            --length;
        }
    }
    return length;
}

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    // A text that outgrows the string's own room takes one block with room for a short item in each place, where it
    // would grow through several; a short one keeps to the string's own room.
    if (const size_t literal = LiteralLength(pattern); literal > std::string().capacity()) {
        result.reserve(literal + 16 * arguments.size());
    }
    while (true) {
        const size_t brace = pattern.find_first_of("{}");
        result += pattern.substr(0, brace);
        if (brace == npos) return result;
        pattern.remove_prefix(brace);

        // Doubled braces must be tested before a place is sought, or "{{" would open one.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern.front();
            pattern.remove_prefix(2);
            continue;
        }
        const size_t close = pattern.find('}');
        // A close at 0 is a lone "}"; none at all is a "{" left open.
        if (close == 0 || close == npos) ThrowBadFormat();
        // The filled text goes straight to the result and is not scanned again, so braces in a
        // value stay as they are.
        result += FillItem(pattern.substr(1, close - 1), arguments);
        pattern.remove_prefix(close + 1);
    }
}

std::string FormatList(std::string_view pattern, std::span<const std::string> arguments) {
    return FormatList(pattern, std::vector<FormatArgument>(arguments.begin(), arguments.end()));
}

template <class T>
std::optional<T> TryParse(std::string_view text) {
    T value{};
    if (Read(Trimmed(text), value) != std::errc()) return std::nullopt;
    return value;
}

template <class T>
T Parse(std::string_view text) {
    T value{};
    const auto error = Read(Trimmed(text), value);
    if (error == std::errc::result_out_of_range) throw OverflowException();
    if (error != std::errc()) ThrowBadFormat();
    return value;
}

// Nothing is trimmed and no sign is taken, so " ff" and "0x1F" give none, as does a value beyond
// 64 bits.
std::optional<uint64_t> TryParseHex(std::string_view text) {
    uint64_t value = 0;
    if (ReadWhole(text, value, 16) != std::errc()) return std::nullopt;
    return value;
}

// The header only declares these templates, so a further type needs a line below before other
// sources can link against it.
#define PARSEABLE(T)                                         \
    template std::optional<T> TryParse<T>(std::string_view); \
    template T Parse<T>(std::string_view)

PARSEABLE(bool);
PARSEABLE(signed char);
PARSEABLE(unsigned char);
PARSEABLE(short);
PARSEABLE(unsigned short);
PARSEABLE(int);
PARSEABLE(unsigned);
PARSEABLE(long);
PARSEABLE(unsigned long);
PARSEABLE(long long);
PARSEABLE(unsigned long long);
PARSEABLE(float);
PARSEABLE(double);

}  // namespace Quorvel
