/*
 * Decodes raw bytes into UTF-8 text, in an encoding that the caller names or that a byte-order
 * mark reveals. ToString cuts its range out with Slice and picks a decoder by format, while
 * ToTextByMark strips the mark first. The UTF-16 and UTF-32 decoders gather whole units in the
 * given byte order and leave the conversion to Text.
 */
#include "framework/io/BytesExtensions.h"

#include <algorithm>
#include <bit>

#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel::BytesExtensions {
namespace {

std::string FromUtf8(std::string_view text) {
    // Valid text is copied as it is; only malformed text goes through UTF-32, which puts in the
    // replacement characters.
    return Text::IsValidUtf8(text) ? std::string(text) : Text::FromUtf32(Text::ToUtf32(text));
}

std::string FromAscii(ByteSpan bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += byte < 0x80 ? static_cast<char>(byte) : '?';
    return text;
}

std::string FromUtf16(ByteSpan bytes, std::endian order) {
    // Offset of the more significant byte in each pair: 41 00 in little-endian order gives 0x0041.
    const size_t high = order == std::endian::little ? 1 : 0;
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i + high] << 8 | bytes[i + 1 - high]);
    if (bytes.size() % 2 != 0) units += u'\uFFFD';
    return Text::FromUtf16(units);
}

std::string FromUtf32(ByteSpan bytes, std::endian order) {
    std::u32string codes;
    for (size_t start = 0; start + 4 <= bytes.size(); start += 4) {
        char32_t code = 0;
        for (size_t index = 0; index < 4; index++) {
            // The most significant byte goes in first, so in little-endian order index 0 reads
            // byte 3.
            code = code << 8 | bytes[start + (order == std::endian::big ? index : 3 - index)];
        }
        codes += code;
    }
    if (bytes.size() % 4 != 0) codes += U'\uFFFD';
    return Text::FromUtf32(codes);
}

}  // namespace

ByteSpan Slice(ByteSpan self, int offset, int count) {
    if (offset < 0 || offset > std::ssize(self)) throw ArgumentOutOfRangeException("offset");
    self = self.subspan(static_cast<size_t>(offset));
    // Measured against what is left after the offset: of 10 bytes from offset 4, a count of 7
    // raises the error.
    if (count < -1 || count > std::ssize(self)) throw ArgumentOutOfRangeException("count");
    return count == -1 ? self : self.first(static_cast<size_t>(count));
}

std::string ToString(ByteSpan self, EncodingMode format, int offset, int length) {
    // Comes before Slice, so with no bytes at all even an offset out of range gives empty text.
    if (self.empty()) return {};
    const ByteSpan bytes = Slice(self, offset, length);
    switch (format) {
        case EncodingMode::Utf8: return FromUtf8(AsText(bytes));
        case EncodingMode::Ascii: return FromAscii(bytes);
        case EncodingMode::Unicode: return FromUtf16(bytes, std::endian::little);
        case EncodingMode::Base16: return Hex::Encode(bytes);
        case EncodingMode::Base64: return Base64::Encode(bytes);
        case EncodingMode::Hex: return Hex::EncodeUpper(bytes);
    }
    throw NotSupportedException();
}

std::string ToTextByMark(ByteSpan self) {
    // UTF-32's marks come first, since the little-endian one begins with UTF-16's.
    if (AsText(self).starts_with(std::string_view("\xFF\xFE\0\0", 4))) {
        return FromUtf32(self.subspan(4), std::endian::little);
    }
    if (AsText(self).starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return FromUtf32(self.subspan(4), std::endian::big);
    }
    if (AsText(self).starts_with("\xFF\xFE")) return FromUtf16(self.subspan(2), std::endian::little);
    if (AsText(self).starts_with("\xFE\xFF")) return FromUtf16(self.subspan(2), std::endian::big);
    return FromUtf8(Text::WithoutByteOrderMark(AsText(self)));
}

}  // namespace Quorvel::BytesExtensions
