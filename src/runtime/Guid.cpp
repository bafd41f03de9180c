/*
 * Makes, reads and writes 16-byte identifiers held in the order of their hex digits, so text
 * conversion is a plain hex pass and just the byte-array form needs regrouping. SwapGroups serves
 * both directions of that form, and Parse is TryParse with an exception in place of the empty
 * result.
 */
#include "runtime/Guid.h"

#include <algorithm>

#include "runtime/Encoding.h"
#include "runtime/Entropy.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

// Offsets in the finished 36-character text, so ToString must insert from left to right: each
// hyphen shifts the rest to where the next offset expects it.
constexpr size_t HyphenPositions[] = {8, 13, 18, 23};

/// Converts between the written and the byte-array order, either way.
std::array<uint8_t, 16> SwapGroups(std::array<uint8_t, 16> bytes) {
    // 00 11 22 33 44 55 66 77 becomes 33 22 11 00 55 44 77 66, and a second pass restores it.
    // Bytes 8 to 15 stay put.
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::swap(bytes[4], bytes[5]);
    std::swap(bytes[6], bytes[7]);
    return bytes;
}

}  // namespace

Guid Guid::NewGuid() {
    Guid id;
    Entropy::Fill(id.bytes);
    id.bytes[6] = (id.bytes[6] & 0x0F) | 0x40;  // The version.
    id.bytes[8] = (id.bytes[8] & 0x3F) | 0x80;  // The variant.
    return id;
}

Guid Guid::FromByteArray(std::span<const uint8_t> source) {
    Guid id;
    if (source.size() != id.bytes.size()) throw ArgumentException("A Guid takes exactly 16 bytes.", "bytes");
    std::ranges::copy(source, id.bytes.begin());
    id.bytes = SwapGroups(id.bytes);
    return id;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    std::string digits = Text::Trim(text);
    const bool enclosed =
        (digits.starts_with('{') && digits.ends_with('}')) || (digits.starts_with('(') && digits.ends_with(')'));
    // 38 is the hyphenated length plus two. Bare digits in braces keep them and fail below, since
    // 34 characters cannot make 16 bytes.
    if (enclosed && digits.size() == 38) digits = digits.substr(1, 36);
    if (digits.size() == 36) {
        if (!std::ranges::all_of(HyphenPositions, [&](size_t at) { return digits[at] == '-'; })) return std::nullopt;
        std::erase(digits, '-');
    }

    Guid id;
    const auto parsed = Hex::TryDecode(digits);
    if (!parsed || parsed->size() != id.bytes.size()) return std::nullopt;
    std::ranges::copy(*parsed, id.bytes.begin());
    return id;
}

Guid Guid::Parse(std::string_view text) {
    if (const auto id = TryParse(text)) return *id;
    throw FormatException("Unrecognized Guid format.");
}

std::array<uint8_t, 16> Guid::ToByteArray() const {
    return SwapGroups(bytes);
}

std::string Guid::ToString(std::string_view format) const {
    const std::string form = Text::ToUpper(format);
    std::string text = Hex::Encode(bytes);
    if (form == "N") return text;
    for (const size_t position : HyphenPositions) text.insert(position, "-");
    if (form == "D" || form.empty()) return text;
    if (form == "B") return "{" + text + "}";
    if (form == "P") return "(" + text + ")";
    throw FormatException("Format specifier was invalid.");
}

size_t Guid::Hash() const {
    return std::hash<std::string_view>()(AsText(bytes));
}

}  // namespace Quorvel
