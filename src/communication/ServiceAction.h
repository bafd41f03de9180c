// The address and the message types of one server action. A feature declares each once, in its shared folder, so that
// the compiler checks its facade and its service against the same line:
//     inline constexpr ServiceAction<StartStageRequest, StartStageResult> START_STAGE{SERVICE_ID, 2};
#pragma once

#include <cstdint>

namespace Quorvel {

/// TRequest is void for an action that takes nothing, and TResponse for one that answers nothing.
template <class TRequest, class TResponse>
struct ServiceAction {
    uint8_t ServiceId;
    uint8_t ActionId;
};

}  // namespace Quorvel
