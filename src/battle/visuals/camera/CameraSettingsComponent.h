// The settings window's row that chooses how the battle camera frames the fight. The options' texts are the stored
// values themselves.
#pragma once

#include "platform/toolkit/Fwd.h"
#include "services/settings/ASettingsComponent.h"

namespace Tarnwick {

using namespace Quorvel;

struct CameraSettingsData {};

class CameraSettingsComponent final : public ASettingsComponent<CameraSettingsData> {
public:
    static void Describe(TypeBuilder<CameraSettingsComponent> type);

    void InitializeComponent(CameraSettingsData newData) override;
    void OnCameraBehaviourChangedChanged(int index);

private:
    Ref<Dropdown> dropDown;
};

}  // namespace Tarnwick
