// Bytes as text. The way back is StringExtensions::ToBytes.
#pragma once

#include <string>

#include "framework/texts/EncodingMode.h"
#include "runtime/Encoding.h"

namespace Quorvel::BytesExtensions {

/// A `count` of -1 means to the end. A range that does not fit raises the out-of-range error.
ByteSpan Slice(ByteSpan self, int offset, int count = -1);

/// Malformed UTF-8 and UTF-16 read as U+FFFD, and bytes beyond ASCII as "?".
std::string ToString(ByteSpan self, EncodingMode format, int offset = 0, int length = -1);

/// A byte-order mark chooses between UTF-8 and the two orders of UTF-16 and of UTF-32, and is dropped. With none it is
/// UTF-8. What cannot be decoded reads as U+FFFD.
std::string ToTextByMark(ByteSpan self);

inline std::string ToBase64(ByteSpan self) {
    return Base64::Encode(self);
}

}  // namespace Quorvel::BytesExtensions
