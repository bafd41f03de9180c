#include "services/vibration/Module.h"

#include "runtime/TypeInfo.h"
#include "services/vibration/Vibration.h"

namespace Quorvel {

void RegisterVibration() {
    RegisterTypes<VibrationManager, VibrationTrigger, VibrationToggle>();
}

}  // namespace Quorvel
