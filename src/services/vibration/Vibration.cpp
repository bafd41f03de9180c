/*
 * Puts each vibration behind one flag that is kept in the preferences. The manager reads the flag
 * when it is created and plays nothing while it is off. The trigger and the toggle look the
 * manager up at each use and do not hold it, so they find it only once Initialize has registered
 * it. The toggle shows the flag and sends the player's changes back through SetEnabled.
 */
#include "services/vibration/Vibration.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Controls.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

namespace {

void Play(Platform::VibrationPattern pattern) {
    Platform::Services().Vibrator->Vibrate(pattern);
}

}  // namespace

void VibrationManager::Describe(TypeBuilder<VibrationManager> type) {
    type.Base<Behaviour>();
}

void VibrationManager::OnCreated() {
    // With nothing stored the default of 1 leaves vibration on; a stored 0 alone turns it off.
    isEnabled = Preferences::GetInt(VibrationConstants::VIBRATION_KEY, 1) != 0;
}

Task<> VibrationManager::Initialize() {
    CommonLocator::Register<IVibrationManager>(this);
    return CompletedTask();
}

void VibrationManager::Vibrate(VibrationType type) {
    if (!isEnabled) return;
    switch (type) {
        case VibrationType::Pop: return Play(Platform::VibrationPattern::Pop);
        case VibrationType::Peek: return Play(Platform::VibrationPattern::Peek);
        case VibrationType::Nope: return Play(Platform::VibrationPattern::Nope);
    }
    // Reached only by a value outside the enum, since each named case returns.
    Diagnostics::Error(Format("Vibration type {0} is not supported", type));
}

void VibrationManager::Vibrate() {
    if (isEnabled) Play(Platform::VibrationPattern::Default);
}

void VibrationManager::SetEnabled(bool enable) {
    // The exchange yields the old value, so the preference is written only on a change: true to
    // true stores nothing, true to false stores 0.
    if (std::exchange(isEnabled, enable) != enable)
        Preferences::SetInt(VibrationConstants::VIBRATION_KEY, enable ? 1 : 0);
}

void VibrationTrigger::Describe(TypeBuilder<VibrationTrigger> type) {
    type.Base<Behaviour>().Fields(FIELD(vibrationType), FIELD(vibrateOnEnabled));
}

void VibrationTrigger::Vibrate() {
    if (const auto manager = CommonLocator::TryGet<IVibrationManager>()) manager->Vibrate(vibrationType);
}

bool VibrationTrigger::OnMessage(std::string_view name, std::string_view) {
    if (name != "Vibrate") return false;
    Vibrate();
    return true;
}

void VibrationTrigger::OnEnabled() {
    if (vibrateOnEnabled) Vibrate();
}

void VibrationToggle::Describe(TypeBuilder<VibrationToggle> type) {
    type.Base<Behaviour>().Fields(FIELD(toggle));
}

void VibrationToggle::OnEnabled() {
    // Set without notifying, so that showing the current state does not come back as a change by
    // the player.
    if (const auto manager = CommonLocator::TryGet<IVibrationManager>())
        toggle->SetOn(manager->IsEnabled(), Notify::No);
    toggle->ValueChanged.Add(this, &VibrationToggle::OnToggled);
}

void VibrationToggle::OnDisabled() {
    // Undoes the subscription of OnEnabled, which is made anew each time.
    if (toggle) toggle->ValueChanged.RemoveAll(this);
}

void VibrationToggle::OnToggled(bool on) {
    const auto manager = CommonLocator::TryGet<IVibrationManager>();
    if (!manager) return Diagnostics::Error("There is no vibration manager");
    manager->SetEnabled(on);
}

}  // namespace Quorvel
