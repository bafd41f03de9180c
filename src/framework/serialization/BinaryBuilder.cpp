#include "framework/serialization/BinaryBuilder.h"

#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Quorvel {

BinaryBuilder& BinaryBuilder::AddValue(char16_t value) {
    if (value >= 0xD800 && value <= 0xDFFF) {
        throw ArgumentException(
            "Unable to translate Unicode character \\u" +
            Hex::EncodeUpper(ByteArray{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)}) +
            " to the target code page.");
    }
    std::string utf8;
    Text::AppendCodePoint(utf8, value);
    return AddValue(AsBytes(utf8));
}

void BinaryParser::Require(size_t at, size_t count) const {
    if (at + count > bytes.size()) throw IndexOutOfRangeException("The read goes past the end of the record.");
}

BinaryParser& BinaryParser::ReadValue(ByteArray& value, int length) {
    if (length < 0) throw ArgumentOutOfRangeException("length", "The length cannot be negative.");
    value.assign(static_cast<size_t>(length), 0);
    Require(static_cast<size_t>(offset), static_cast<size_t>(length));
    if (length > 0) std::memcpy(value.data(), bytes.data() + offset, static_cast<size_t>(length));
    offset += length;
    return *this;
}

}  // namespace Quorvel
