// Whole texts to gzip (RFC 1952) and back.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Encoding.h"

namespace Quorvel::GzipHelper {

inline constexpr size_t DefaultSizeLimit = 256 << 20;

ByteArray Zip(std::string_view text);
/// Throws FormatException for damaged or truncated data, and for data that unpacks to more than `sizeLimit` bytes.
std::string Unzip(ByteSpan bytes, size_t sizeLimit = DefaultSizeLimit);

}  // namespace Quorvel::GzipHelper
