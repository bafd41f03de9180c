#include "framework/texts/StringExtensions.h"

#include <algorithm>

#include "framework/io/BinaryStream.h"
#include "framework/io/BytesExtensions.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Json.h"

namespace Quorvel {

std::string StringHelper::Trim(std::string_view self, int maxLength) {
    return StringExtensions::Empty(Text::Trim(self), maxLength);
}

bool StringHelper::StartsWith(std::string_view value, std::string_view item) {
    return !item.empty() && Text::StartsWithIgnoreCase(value, item);
}

bool StringHelper::EndsWith(std::string_view value, std::string_view item) {
    return !item.empty() && Text::EndsWithIgnoreCase(value, item);
}

std::string StringHelper::RemoveNonTextChars(std::string_view value, char mask) {
    std::string result;
    for (const char16_t unit : Text::ToUtf16(value))
        result += unit >= ' ' && unit <= '~' ? static_cast<char>(unit) : mask;
    return result;
}

namespace StringExtensions {
namespace {

bool ContainsBetween(std::string_view self, std::string_view word, bool (*isBoundary)(char32_t)) {
    const std::u32string text = Text::ToUtf32(Text::ToUpper(self));
    const std::u32string sought = Text::ToUtf32(Text::ToUpper(word));
    for (size_t at = text.find(sought); at != text.npos; at = text.find(sought, at + 1)) {
        const size_t end = at + sought.size();
        if ((at == 0 || isBoundary(text[at - 1])) && (end == text.size() || isBoundary(text[end]))) return true;
    }
    return false;
}

bool CanSearch(std::string_view self, const std::vector<std::string>& items) {
    if (!self.empty() && items.empty()) throw ArgumentNullException("items");
    return !self.empty();
}

}  // namespace

bool IsEquals(std::string_view self, std::string_view second, bool ignoreCase) {
    return ignoreCase ? Text::EqualsIgnoreCase(self, second) : self == second;
}

std::optional<std::string> NullIf(std::string_view self, std::string_view nullIfValue) {
    if (self.empty() || Text::EqualsIgnoreCase(self, nullIfValue)) return std::nullopt;
    return std::string(self);
}

std::string Empty(std::string_view self, std::string_view defaultValue, bool trim) {
    return trim && !self.empty() ? Text::Trim(self) : IfNullOrEmpty(self, defaultValue);
}

std::string Empty(std::string_view self, int maxLength) {
    size_t kept = 0;
    for (size_t position = 0; position < self.size(); kept = position) {
        maxLength -= Text::NextCodePoint(self, position) > 0xFFFF ? 2 : 1;
        if (maxLength < 0) break;
    }
    return std::string(self.substr(0, kept));
}

std::string Replace(std::string_view self, std::string_view oldChars, char newChar) {
    return Text::Join({&newChar, 1}, Text::SplitAny(self, oldChars));
}

std::string PadEnd(std::string_view self, std::string_view ending) {
    return std::string(self).append(Text::EndsWithIgnoreCase(self, ending) ? "" : ending);
}

std::vector<std::string> ToArray(std::string_view self, std::string_view separators) {
    auto pieces = Text::SplitAny(self, separators, Text::SplitOptions::RemoveEmpty);
    for (std::string& piece : pieces) piece = Text::Trim(piece);
    return pieces;
}

std::string ToPascalCase(std::string_view self) {
    return Text::Join("", Text::SplitAny(self, "_- "), [](std::string_view piece) {
        return Text::ToUpper(Text::Substring(piece, 0, 1)) + Text::ToLower(Text::Substring(piece, 1));
    });
}

std::string ToUnicode(std::string_view self) {
    std::string result;
    for (const char16_t unit : Text::ToUtf16(self)) {
        result += unit < 127 ? ToText(static_cast<char>(unit)) : Format("\\u{0:X4}", uint32_t{unit});
    }
    return result;
}

std::string EscapeJson(std::string_view self) {
    return ToJson(std::string(self));
}

int32_t ToHashCode(std::string_view self, bool toLower) {
    if (self.empty()) return 0;
    // A text of ASCII alone, as a stack trace is, is its own UTF-16 units, and lowers by its capitals alone: it is
    // hashed in place. Any other is converted first.
    const bool isAscii = std::ranges::all_of(self, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    std::u16string converted;
    if (!isAscii) converted = toLower ? Text::ToUtf16(Text::ToLower(self)) : Text::ToUtf16(self);
    const size_t count = isAscii ? self.size() : converted.size();
    // An odd count is padded with a zero unit.
    const auto unit = [&](size_t index) -> uint32_t {
        if (index >= count) return 0;
        if (!isAscii) return converted[index];
        const auto byte = static_cast<unsigned char>(self[index]);
        return toLower && byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
    };

    uint32_t hashes[] = {0x15051505, 0x15051505};
    for (size_t i = 0; i < count; i += 2) {
        uint32_t& hash = hashes[i / 2 % 2];
        const auto signedTop = static_cast<uint32_t>(static_cast<int32_t>(hash) >> 27);
        hash = (hash * 33 + signedTop) ^ (unit(i) | unit(i + 1) << 16);
    }
    return static_cast<int32_t>(hashes[0] + hashes[1] * 1566083941);
}

ByteArray FromBase64(std::string_view self) {
    const size_t last = self.size() % 4;
    return Base64::Decode(std::string(self).append(last >= 2 ? 4 - last : 0, '='));
}

std::string FromBase64AsString(std::string_view self) {
    return BytesExtensions::ToString(FromBase64(self), EncodingMode::Utf8);
}

ByteArray ToBytes(std::string_view self, EncodingMode format) {
    if (self.empty()) return {};
    ByteArray bytes;
    switch (format) {
        case EncodingMode::Utf8: return ToByteArray(self);
        case EncodingMode::Ascii:
            for (const char16_t unit : Text::ToUtf16(self))
                bytes.push_back(unit < 0x80 ? static_cast<uint8_t>(unit) : '?');
            return bytes;
        case EncodingMode::Unicode:
            for (const char16_t unit : Text::ToUtf16(self)) {
                bytes.insert(bytes.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)});
            }
            return bytes;
        case EncodingMode::Base64: return Base64::Decode(self);
        case EncodingMode::Base16:
        case EncodingMode::Hex: return Hex::Decode(self);
    }
    throw NotSupportedException();
}

BinaryStream& ToStream(std::string_view self, BinaryStream& stream, EncodingMode format) {
    if (self.empty()) return stream;
    const ByteArray bytes = ToBytes(self, format);
    if (format == EncodingMode::Base64) return stream.Write(bytes);
    stream.SetLength(std::ssize(bytes));
    std::ranges::copy(bytes, stream.Content().begin());
    return stream;
}

bool ContainsOfAny(std::string_view self, const std::vector<std::string>& items) {
    return CanSearch(self, items) &&
           std::ranges::any_of(items, [&](const auto& item) { return Text::ContainsIgnoreCase(self, item); });
}

bool Contains(std::string_view self, const std::vector<std::string>& items) {
    return CanSearch(self, items) &&
           std::ranges::all_of(items, [&](const auto& item) { return Text::ContainsIgnoreCase(self, item); });
}

bool ContainsOfAnyWords(std::string_view self, const std::vector<std::string>& items) {
    return CanSearch(self, items) && std::ranges::any_of(items, [&](const auto& item) {
               return ContainsBetween(self, item, [](char32_t code) { return !Text::IsLetterOrDigit(code); });
           });
}

bool ContainsWord(std::string_view self, std::string_view word, bool trueIfNullOrEmptyValue) {
    if (self.empty()) return trueIfNullOrEmptyValue;
    return !word.empty() && ContainsBetween(self, word, [](char32_t code) {
        return code < 0x80 && StringHelper::BETWEEN_WORDS.find(static_cast<char>(code)) != std::string_view::npos;
    });
}

bool ContainsWhitespace(std::string_view self) {
    return std::ranges::any_of(Text::ToUtf32(self), Text::IsWhiteSpace);
}

bool ContainsPtr(std::string_view self, std::string_view value, int* position) {
    const size_t start = value.empty() ? self.npos : self.find(value);
    if (position) *position = start == self.npos ? -1 : static_cast<int>(start + value.size());
    return start != self.npos;
}

bool IsLetterOrDigit(std::string_view self) {
    return std::ranges::all_of(Text::ToUtf32(self), Text::IsLetterOrDigit);
}

void ThrowNotAnEnumMember(std::string_view text, const std::type_info& type, const EnumTable& members) {
    const auto names = Text::Join("\n", members.Members(), [](const auto& member) { return member.Name; });
    throw ArgumentException(Format("String '{0}' can't be converted to enum of type '{1}' - valid values:\n{2}", text,
                                   Detail::ShortNameOf(type), names));
}

}  // namespace StringExtensions

bool SeparatedStringEnumerator::TryNext(std::string_view& next, bool trueIfNull) {
    const bool anyLeft = !buffer.empty();
    next = buffer.substr(0, buffer.find(separator));
    buffer.remove_prefix(std::min(next.size() + 1, buffer.size()));
    return anyLeft || trueIfNull;
}

}  // namespace Quorvel
