// Bytes, and the ways of writing them as text: Base64, hex, and the escapes of addresses and HTML.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel {

using ByteArray = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

// Views of the same memory; nothing is copied or checked.
inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline ByteArray ToByteArray(std::string_view text) {
    return {text.begin(), text.end()};
}

// Each Decode raises the format error where TryDecode gives none.

namespace Base64 {
std::string Encode(ByteSpan bytes);
/// Needs the padding; skips white space.
std::optional<ByteArray> TryDecode(std::string_view text);
ByteArray Decode(std::string_view text);
}  // namespace Base64

namespace Hex {
/// In lower case.
std::string Encode(ByteSpan bytes);
std::string EncodeUpper(ByteSpan bytes);
std::optional<ByteArray> TryDecode(std::string_view text);
ByteArray Decode(std::string_view text);
}  // namespace Hex

namespace Percent {
/// Escapes every byte but ASCII letters, digits and those in `kept`.
std::string Encode(std::string_view text, std::string_view kept = "-_.~");
/// A "%" without two hex digits stays as it is.
std::string Decode(std::string_view text);
/// As forms are sent: a space is "+".
std::string EncodeForm(std::string_view text);
std::string DecodeForm(std::string_view text);
}  // namespace Percent

namespace Html {
std::string Encode(std::string_view text);
/// Reads numeric references and the names of HTML 4. Anything else stays as it is.
std::string Decode(std::string_view text);
}  // namespace Html

}  // namespace Quorvel
