// The settings window's row that switches vibration on and off.
#pragma once

#include "platform/toolkit/Fwd.h"
#include "services/settings/ASettingsComponent.h"

namespace Quorvel {

class IVibrationManager;

struct VibrationSettingsData {};

class VibrationSettingsComponent final : public ASettingsComponent<VibrationSettingsData> {
public:
    static void Describe(TypeBuilder<VibrationSettingsComponent> type);

    void InitializeComponent(VibrationSettingsData newData) override;
    /// State 0 is on.
    void MuteVibration(int32_t state);

private:
    void OnToggled(bool on) { MuteVibration(on ? 0 : 1); }

    Ref<Toggle> vibrationToggle;
    Ref<IVibrationManager> manager;
};

}  // namespace Quorvel
