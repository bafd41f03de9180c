// Helpers for UTF-8 text. None depends on a locale, and malformed bytes read as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Text {

// Unicode categories of one code point.
bool IsLetter(char32_t code);
bool IsDigit(char32_t code);
bool IsLetterOrDigit(char32_t code);
bool IsUpper(char32_t code);
bool IsLower(char32_t code);
bool IsPunctuation(char32_t code);
bool IsSymbol(char32_t code);
bool IsWhiteSpace(char32_t code);
bool IsControl(char32_t code);

// One-to-one case maps: the number of code points never changes.
char32_t ToUpper(char32_t code);
char32_t ToLower(char32_t code);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

/// Empty or only white space.
bool IsBlank(std::string_view text);
bool Contains(std::string_view text, std::string_view part);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Negative, zero or positive, by upper-cased code points.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
/// The byte position of the first match at or after `from`, or npos.
size_t FindIgnoreCase(std::string_view text, std::string_view part, size_t from = 0);

/// Orders the keys of a map without regard to case.
struct LessIgnoreCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
};

// These strip white space, or the given ASCII characters.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

/// Replaces every occurrence, from left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string Repeat(std::string_view text, size_t count);

// Widths count code points.
std::string PadLeft(std::string_view text, size_t width, char padding = ' ');
std::string PadRight(std::string_view text, size_t width, char padding = ' ');

enum class SplitOptions { KeepEmpty, RemoveEmpty };

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at each of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at "\n", "\r\n" and "\r". A final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

/// Joins the texts that `toText` makes of the items.
template <class Range, class Projection>
std::string Join(std::string_view separator, const Range& items, Projection toText) {
    std::string result;
    std::string_view gap;
    for (const auto& item : items) {
        result += gap;
        result += toText(item);
        gap = separator;
    }
    return result;
}

/// Joins texts. For items of any other type there is JoinValues in Format.h.
template <class Range = std::vector<std::string>>
std::string Join(std::string_view separator, const Range& items) {
    return Join(separator, items, [](std::string_view item) { return item; });
}

/// Reads the code point at byte `position`, which must be inside the text, and steps past it.
char32_t NextCodePoint(std::string_view text, size_t& position);
void AppendCodePoint(std::string& text, char32_t code);
bool IsValidUtf8(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

size_t CodePointCount(std::string_view text);
/// The length in UTF-16 units, which is how limits on names and messages are counted.
size_t Utf16Length(std::string_view text);
/// At most `count` code points, from the `start`th on.
std::string Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);

}  // namespace Quorvel::Text
