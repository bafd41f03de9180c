// The first byte of a socket frame.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace Quorvel {

enum class OpCodes : uint8_t {
    RequestV1 = 1,
    ResponseV1 = 2,
    Ping = 3,
    Pong = 4,
    Events = 5,
    Request = 7,
    Response = 8
};
ENUM_NAMES(OpCodes, RequestV1, ResponseV1, Ping, Pong, Events, Request, Response);

}  // namespace Quorvel
