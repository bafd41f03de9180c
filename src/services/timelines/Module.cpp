/*
 * Hands TimelineManager to the runtime's type registration; the helper functions need none.
 */
#include "services/timelines/Module.h"

#include "runtime/TypeInfo.h"
#include "services/timelines/TimelineManager.h"

namespace Quorvel {

void RegisterTimelines() {
    RegisterTypes<TimelineManager>();
}

}  // namespace Quorvel
