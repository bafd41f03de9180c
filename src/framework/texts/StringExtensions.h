// Everyday work on text beyond runtime/Text.h: defaults, word searches, escapes, the stable hash, and conversion to
// bytes. An absent text is the empty one, and "ignoring case" never depends on a locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/texts/EncodingMode.h"
#include "runtime/Encoding.h"
#include "runtime/Text.h"

namespace Quorvel {

class BinaryStream;

namespace StringHelper {

inline constexpr std::string_view UNDEFINED = "undefined";
inline constexpr std::string_view UNKNOWN = "unknown";
inline constexpr std::string_view DEFAULT = "default";
inline constexpr std::string_view NULL_TEXT = "null";
inline constexpr std::string_view BETWEEN_WORDS = " ,;|\r\n\t";
/// One-element separator lists for splitting.
inline const std::vector<std::string> SEPARATOR_SPACE{" "};
inline const std::vector<std::string> SEPARATOR_SEMICOLON{";"};
inline const std::vector<std::string> SEPARATOR_COMMA{","};
inline const std::vector<std::string> EMPTY_ARRAY;

/// Trims, then cuts to `maxLength` UTF-16 units.
std::string Trim(std::string_view self, int maxLength);

// These ignore case, and are false when either text is empty.
bool StartsWith(std::string_view value, std::string_view item);
bool EndsWith(std::string_view value, std::string_view item);

/// Puts `mask` in place of each UTF-16 unit that is not printable ASCII.
std::string RemoveNonTextChars(std::string_view value, char mask = '*');

}  // namespace StringHelper

namespace StringExtensions {

inline bool IsNullOrEmpty(const std::optional<std::string>& self) {
    return !self || self->empty();
}
inline bool IsNotNullOrEmpty(const std::optional<std::string>& self) {
    return !IsNullOrEmpty(self);
}
inline bool IsNullOrWhiteSpace(const std::optional<std::string>& value) {
    return !value || Text::IsBlank(*value);
}

bool IsEquals(std::string_view self, std::string_view second, bool ignoreCase = true);

/// None for the empty text, and for `nullIfValue` in any case.
std::optional<std::string> NullIf(std::string_view self, std::string_view nullIfValue);
inline std::optional<std::string> NullIfEmpty(std::string_view self) {
    return NullIf(self, "");
}
inline std::optional<std::string> NullIfUndefined(std::string_view self) {
    return NullIf(self, StringHelper::UNDEFINED);
}
inline std::string IfNullOrEmpty(std::string_view self, std::string_view defaultValue) {
    return std::string(self.empty() ? defaultValue : self);
}

/// Only the empty text gives the default: one of blanks is trimmed to nothing.
std::string Empty(std::string_view self, std::string_view defaultValue, bool trim = false);
/// Cuts to `maxLength` UTF-16 units, though never inside a character.
std::string Empty(std::string_view self, int maxLength);

/// Replaces each of the given ASCII characters.
std::string Replace(std::string_view self, std::string_view oldChars, char newChar);
/// Appends `ending`, unless the text has it already in any case.
std::string PadEnd(std::string_view self, std::string_view ending);
/// Splits, drops the empty pieces, then trims the others.
std::vector<std::string> ToArray(std::string_view self, std::string_view separators = ",;|&");
/// "hello_WORLD-foo bar" gives "HelloWorldFooBar".
std::string ToPascalCase(std::string_view self);

/// Writes every UTF-16 unit from 127 on as \uXXXX.
std::string ToUnicode(std::string_view self);
/// As a JSON string, quotes included.
std::string EscapeJson(std::string_view self);

/// The same in every build and run: these values are stored and sent.
int32_t ToHashCode(std::string_view self, bool toLower = false);

/// Makes up for missing padding.
ByteArray FromBase64(std::string_view self);
std::string FromBase64AsString(std::string_view self);
ByteArray ToBytes(std::string_view self, EncodingMode format = EncodingMode::Utf8);
/// Fills a fresh stream. Base64 leaves its position at the end, the other forms where it was.
BinaryStream& ToStream(std::string_view self, BinaryStream& stream, EncodingMode format = EncodingMode::Utf8);

// These ignore case. An empty text gives false; with any other, no items at all raise the argument-null error.
bool ContainsOfAny(std::string_view self, const std::vector<std::string>& items);
/// All of them.
bool Contains(std::string_view self, const std::vector<std::string>& items);
/// A word ends at anything but a letter or a digit.
bool ContainsOfAnyWords(std::string_view self, const std::vector<std::string>& items);

/// Ignores case. A word ends at one of BETWEEN_WORDS.
bool ContainsWord(std::string_view self, std::string_view word, bool trueIfNullOrEmptyValue = false);
bool ContainsWhitespace(std::string_view self);
/// Exact; the empty value is never found. `position` gets the byte just past the match, or -1.
bool ContainsPtr(std::string_view self, std::string_view value, int* position = nullptr);
/// True also for the empty text.
bool IsLetterOrDigit(std::string_view self);

[[noreturn]] void ThrowNotAnEnumMember(std::string_view text, const std::type_info& type, const EnumTable& members);

/// The argument error for a text that names no member lists the valid names.
template <NamedEnum E>
E ToEnum(std::string_view self, bool ignoreCase = true, bool ignoreSpaces = false) {
    const std::string text = Text::Replace(self, ignoreSpaces ? " " : "", "");
    if (const auto value = TryParseEnum<E>(text, ignoreCase)) return *value;
    ThrowNotAnEnumMember(text, typeid(E), EnumTableOf(E{}));
}

template <NamedEnum E>
E ToEnum(std::string_view self, E defaultValue, bool ignoreCase = true, bool ignoreSpaces = false) {
    return TryParseEnum<E>(Text::Replace(self, ignoreSpaces ? " " : "", ""), ignoreCase).value_or(defaultValue);
}

}  // namespace StringExtensions

/// Walks a text piece by piece without copying it; the text must outlive the walk.
class SeparatedStringEnumerator {
public:
    SeparatedStringEnumerator(std::string_view value, char separator) : buffer(value), separator(separator) {}

    /// Once nothing is left, `next` is empty and the answer is `trueIfNull`, for ever.
    bool TryNext(std::string_view& next, bool trueIfNull = false);

private:
    std::string_view buffer;
    char separator;
};

}  // namespace Quorvel
