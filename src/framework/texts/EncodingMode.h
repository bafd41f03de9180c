// How text and bytes convert into each other.
#pragma once

#include "runtime/Enum.h"

namespace Quorvel {

enum class EncodingMode {
    Utf8,
    /// Anything else becomes "?".
    Ascii,
    /// UTF-16, little-endian.
    Unicode,
    /// Hex digits, written in lower case.
    Base16,
    Base64,
    /// Hex digits, written in upper case.
    Hex,
};
ENUM_NAMES(EncodingMode, Utf8, Ascii, Unicode, Base16, Base64, Hex);

}  // namespace Quorvel
