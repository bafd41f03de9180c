/*
 * Fills the selector with the names of the joystick modes, shows the saved one, and stores each
 * new choice before passing it on. The option's index is itself the stored mode, so the order of
 * the names must match the modes' numbers. Clearing the row stops it from listening to the
 * selector, while the language subscription lasts until the row is destroyed.
 */
#include "battle/hud/JoystickSettingsComponent.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void JoystickSettingsComponent::Describe(TypeBuilder<JoystickSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(joystickSelector));
}

std::string JoystickSettingsComponent::TextIdOf(int32_t mode) {
    // A mode outside the names, such as 3, throws here instead of reading past the array.
    return "UI/Settings/JoystickModes/" + std::string(ModeNames.at(size_t(mode)));
}

void JoystickSettingsComponent::InitializeComponent(Data newData) {
    ASettingsComponent::InitializeComponent(std::move(newData));
    if (!joystickSelector) return;
    ShowOptions();
    // Set after the options exist, and without notice, so that showing the saved mode does not
    // count as a choice.
    joystickSelector->SetValue(Preferences::GetInt(JOYSTICK_MODE_KEY, DEFAULT_MODE), Notify::No);
    joystickSelector->ValueChanged.Clear();
    joystickSelector->ValueChanged.Add(this, &JoystickSettingsComponent::OnJoystickChange);
    // The row may be initialised again after a clear; the check keeps it from subscribing twice.
    if (const auto texts = CommonLocator::TryGet<ITextsApi>();
        texts && !texts->OnLanguageChanged.Contains(this, &JoystickSettingsComponent::ShowOptions))
        texts->OnLanguageChanged.Add(this, &JoystickSettingsComponent::ShowOptions);
}

void JoystickSettingsComponent::OnJoystickChange(int32_t mode) {
    Preferences::SetInt(JOYSTICK_MODE_KEY, mode);
    Preferences::Save();
    // By now the preference is saved, so a listener that reads it finds the new mode.
    if (data.OnJoystickUpdate) data.OnJoystickUpdate(mode);
}

void JoystickSettingsComponent::OnClear() {
    ASettingsComponent::OnClear();
    if (joystickSelector) joystickSelector->ValueChanged.Remove(this, &JoystickSettingsComponent::OnJoystickChange);
}

void JoystickSettingsComponent::OnDestroyed() {
    if (const auto texts = CommonLocator::TryGet<ITextsApi>())
        texts->OnLanguageChanged.Remove(this, &JoystickSettingsComponent::ShowOptions);
}

void JoystickSettingsComponent::ShowOptions() {
    if (!joystickSelector) return;
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    std::vector<std::string> names;
    for (int32_t mode = 0; mode < int32_t(ModeNames.size()); ++mode)
        names.push_back(TextOr(texts, TextIdOf(mode), ModeNames[size_t(mode)]));
    SetLocalized(joystickSelector, names);
}

}  // namespace Tarnwick
