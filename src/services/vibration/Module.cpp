/*
 * Makes the types of the vibration service known, the settings window's row among them.
 */
#include "services/vibration/Module.h"

#include "runtime/TypeInfo.h"
#include "services/vibration/Vibration.h"
#include "services/vibration/VibrationSettingsComponent.h"

namespace Quorvel {

void RegisterVibration() {
    RegisterTypes<VibrationManager, VibrationTrigger, VibrationToggle, VibrationSettingsComponent>();
}

}  // namespace Quorvel
