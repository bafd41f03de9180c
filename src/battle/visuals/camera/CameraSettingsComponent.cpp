#include "battle/visuals/camera/CameraSettingsComponent.h"

#include <algorithm>

#include "battle/visuals/camera/CameraDirector.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void CameraSettingsComponent::Describe(TypeBuilder<CameraSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(dropDown));
}

// Shows the behaviour that the battle will use, which is Far while nothing is stored.
void CameraSettingsComponent::InitializeComponent(CameraSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    if (!dropDown) return;
    const auto& options = dropDown->GetOptions();
    const auto found = std::find(options.begin(), options.end(), CameraBehaviours::Stored());
    dropDown->SetValue(found == options.end() ? -1 : int(found - options.begin()), Notify::No);
    dropDown->ValueChanged.Clear();
    dropDown->ValueChanged.Add(this, &CameraSettingsComponent::OnCameraBehaviourChangedChanged);
}

void CameraSettingsComponent::OnCameraBehaviourChangedChanged(int index) {
    const auto& options = dropDown->GetOptions();
    if (index < 0 || size_t(index) >= options.size()) return;
    Preferences::SetString(CameraBehaviours::PreferenceKey, options[size_t(index)]);
    Preferences::Save();
}

}  // namespace Tarnwick
