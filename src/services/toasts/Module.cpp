/*
 * Passes the four toast types to the runtime's type registration in one call.
 */
#include "services/toasts/Module.h"

#include "runtime/TypeInfo.h"
#include "services/toasts/ToastManager.h"
#include "services/toasts/ToastMessageController.h"

namespace Quorvel {

void RegisterToasts() {
    RegisterTypes<ToastManager, ToastMessage, AnimationEventSubscriber, ToastMessageController>();
}

}  // namespace Quorvel
