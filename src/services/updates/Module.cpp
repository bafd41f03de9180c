/*
 * Makes the update manager and the three sub-managers it adds known as types.
 */
#include "services/updates/Module.h"

#include "runtime/TypeInfo.h"
#include "services/updates/UpdateManager.h"

namespace Quorvel {

void RegisterUpdates() {
    RegisterTypes<UpdateManager, UpdateSubManager, LateUpdateSubManager, FixedUpdateSubManager>();
}

}  // namespace Quorvel
