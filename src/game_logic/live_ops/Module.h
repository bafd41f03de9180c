// Timed events.
#pragma once

namespace Tarnwick {

void RegisterLiveOpsTypes();

}  // namespace Tarnwick
