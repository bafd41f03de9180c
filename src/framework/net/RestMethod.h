// The methods of an HTTP request. The names are those on the wire.
#pragma once

#include "runtime/Enum.h"

namespace Quorvel {

enum class RestMethod : int32_t { UNKNOWN, POST, GET, HEAD, OPTIONS, PUT, DELETE, PATCH };
ENUM_NAMES(RestMethod, UNKNOWN, POST, GET, HEAD, OPTIONS, PUT, DELETE, PATCH);

}  // namespace Quorvel
