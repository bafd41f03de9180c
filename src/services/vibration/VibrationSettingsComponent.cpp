/*
 * Keeps the toggle of a settings row in step with the vibration manager. InitializeComponent
 * fetches the manager and holds it for later changes; with none, the toggle shows off and moving
 * it changes nothing.
 */
#include "services/vibration/VibrationSettingsComponent.h"

#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"
#include "services/vibration/Vibration.h"

namespace Quorvel {

void VibrationSettingsComponent::Describe(TypeBuilder<VibrationSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(vibrationToggle));
}

void VibrationSettingsComponent::InitializeComponent(VibrationSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    manager = CommonLocator::TryGet<IVibrationManager>();
    if (!vibrationToggle) return;
    vibrationToggle->SetOn(manager && manager->IsEnabled(), Notify::No);
    // Removed before it is added, so that initialising the row again leaves a single subscription.
    vibrationToggle->ValueChanged.Remove(this, &VibrationSettingsComponent::OnToggled);
    vibrationToggle->ValueChanged.Add(this, &VibrationSettingsComponent::OnToggled);
}

void VibrationSettingsComponent::MuteVibration(int32_t state) {
    if (manager) manager->SetEnabled(state == 0);
}

}  // namespace Quorvel
