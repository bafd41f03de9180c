#include "battle/hud/JoystickSettingsComponent.h"

#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void JoystickSettingsComponent::Describe(TypeBuilder<JoystickSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(joystickSelector));
}

void JoystickSettingsComponent::InitializeComponent(Data newData) {
    ASettingsComponent::InitializeComponent(std::move(newData));
    if (!joystickSelector) return;
    joystickSelector->SetValue(Preferences::GetInt(JOYSTICK_MODE_KEY, DEFAULT_MODE), Notify::No);
    joystickSelector->ValueChanged.Clear();
    joystickSelector->ValueChanged.Add(this, &JoystickSettingsComponent::OnJoystickChange);
}

void JoystickSettingsComponent::OnJoystickChange(int32_t mode) {
    Preferences::SetInt(JOYSTICK_MODE_KEY, mode);
    Preferences::Save();
    if (data.OnJoystickUpdate) data.OnJoystickUpdate(mode);
}

void JoystickSettingsComponent::OnClear() {
    ASettingsComponent::OnClear();
    if (joystickSelector) joystickSelector->ValueChanged.Remove(this, &JoystickSettingsComponent::OnJoystickChange);
}

}  // namespace Tarnwick
