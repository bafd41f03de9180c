/*
 * Passes the module's type registration on to the timed events' own list.
 */
#include "game_logic/live_ops/Module.h"

#include "game_logic/live_ops/shared/LiveOpsEvents.h"

namespace Tarnwick {

void RegisterLiveOpsTypes() {
    RegisterLiveOpsEvents();
}

}  // namespace Tarnwick
