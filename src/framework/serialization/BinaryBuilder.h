// Flat binary records: the builder appends fixed-width little-endian values one after another, the parser takes them
// off in the same order. Neither writes a header, tag or length; both sides agree on the layout.
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

#include "runtime/Encoding.h"

namespace Quorvel {

class BinaryBuilder {
public:
    /// 1 for true, 0 for false.
    BinaryBuilder& AddValue(bool value) { return AddValue(static_cast<uint8_t>(value ? 1 : 0)); }
    /// Its UTF-8 form, one to three bytes; half of a surrogate pair is refused.
    BinaryBuilder& AddValue(char16_t value);
    template <class Number>
        requires(std::is_arithmetic_v<Number> && !std::same_as<Number, bool> && !std::same_as<Number, char16_t>)
    BinaryBuilder& AddValue(Number value) {
        static_assert(std::endian::native == std::endian::little);
        uint8_t bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        return AddValue(ByteSpan(bytes, sizeof value));
    }
    /// The bytes as they are, without a length.
    BinaryBuilder& AddValue(ByteSpan bytes) {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }

    /// A copy of all that was added; the builder stays usable.
    ByteArray ToArray() const { return data; }

private:
    ByteArray data;
};

/// Walks a caller's array, which must outlive it. A read past the end raises the index error; the one-byte reads
/// then leave the cursor one past the end, the wider ones where it was.
class BinaryParser {
public:
    explicit BinaryParser(ByteSpan bytes) : bytes(bytes) {}

    int Offset() const { return offset; }

    template <class Number>
        requires std::is_arithmetic_v<Number>
    BinaryParser& ReadValue(Number& value) {
        if constexpr (sizeof value == 1) {
            const size_t at = static_cast<size_t>(offset++);
            Require(at, 1);
            std::memcpy(&value, &bytes[at], 1);
        } else {
            Require(static_cast<size_t>(offset), sizeof value);
            std::memcpy(&value, &bytes[static_cast<size_t>(offset)], sizeof value);
            offset += static_cast<int>(sizeof value);
        }
        return *this;
    }
    /// A copy of the next `length` bytes. The array is made, zero-filled, before the read is checked.
    BinaryParser& ReadValue(ByteArray& value, int length);

private:
    void Require(size_t at, size_t count) const;

    ByteSpan bytes;
    int offset = 0;
};

}  // namespace Quorvel
