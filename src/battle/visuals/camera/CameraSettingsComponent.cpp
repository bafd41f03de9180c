/*
 * Fills a dropdown with the localized names of the camera behaviours and saves a pick to the
 * preferences at once. Initialization first loads the options, then selects the stored behaviour,
 * and only then attaches the handler that saves. The options and Behaviours share one order, so
 * the dropdown's index is all that links a pick to its stored name.
 */
#include "battle/visuals/camera/CameraSettingsComponent.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

void CameraSettingsComponent::Describe(TypeBuilder<CameraSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(dropDown));
}

// "Close" becomes "UI/Settings/CameraBehaviours/Close".
std::string CameraSettingsComponent::TextIdOf(std::string_view behaviour) {
    return "UI/Settings/CameraBehaviours/" + std::string(behaviour);
}

// Shows the behaviour that the battle will use, which is Far while nothing is stored. A stored name that is none of
// the behaviours selects no option.
void CameraSettingsComponent::InitializeComponent(CameraSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    if (!dropDown) return;
    ShowOptions();
    const auto found = std::find(Behaviours.begin(), Behaviours.end(), CameraBehaviours::Stored());
    dropDown->SetValue(found == Behaviours.end() ? -1 : int(found - Behaviours.begin()), Notify::No);
    // If the row is initialized again, the earlier handler must go first, or one pick would be
    // saved twice.
    dropDown->ValueChanged.Clear();
    dropDown->ValueChanged.Add(this, &CameraSettingsComponent::OnCameraBehaviourChangedChanged);
    if (const auto texts = CommonLocator::TryGet<ITextsApi>();
        texts && !texts->OnLanguageChanged.Contains(this, &CameraSettingsComponent::ShowOptions))
        texts->OnLanguageChanged.Add(this, &CameraSettingsComponent::ShowOptions);
}

void CameraSettingsComponent::OnCameraBehaviourChangedChanged(int index) {
    // An index of -1, set above for an unknown stored name, leaves the preference as it is.
    if (index < 0 || size_t(index) >= Behaviours.size()) return;
    Preferences::SetString(CameraBehaviours::PreferenceKey, std::string(Behaviours[size_t(index)]));
    Preferences::Save();
}

// Undoes the subscription from InitializeComponent, so that a language change no longer calls this
// row.
void CameraSettingsComponent::OnDestroyed() {
    if (const auto texts = CommonLocator::TryGet<ITextsApi>())
        texts->OnLanguageChanged.Remove(this, &CameraSettingsComponent::ShowOptions);
}

void CameraSettingsComponent::ShowOptions() {
    if (!dropDown) return;
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    std::vector<std::string> names;
    for (const std::string_view behaviour : Behaviours) names.push_back(TextOr(texts, TextIdOf(behaviour), behaviour));
    SetLocalized(dropDown, names);
}

}  // namespace Tarnwick
