#include "services/toasts/Module.h"

#include "runtime/TypeInfo.h"
#include "services/toasts/ToastManager.h"

namespace Quorvel {

void RegisterToasts() {
    RegisterTypes<ToastManager, ToastMessage, AnimationEventSubscriber>();
}

}  // namespace Quorvel
