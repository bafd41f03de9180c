// The settings window's row that chooses how the battle camera frames the fight. What is stored is the behaviour's
// own name ("Far", "Close" or "Dynamic"); the row shows each in the player's language and follows a change of it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "battle/visuals/camera/CameraDirector.h"
#include "platform/toolkit/Fwd.h"
#include "services/settings/ASettingsComponent.h"

namespace Tarnwick {

using namespace Quorvel;

struct CameraSettingsData {};

class CameraSettingsComponent final : public ASettingsComponent<CameraSettingsData> {
public:
    /// In the order of the selector's options.
    static constexpr std::array<std::string_view, 3> Behaviours = {CameraBehaviours::Far, CameraBehaviours::Close,
                                                                   CameraBehaviours::Dynamic};

    static void Describe(TypeBuilder<CameraSettingsComponent> type);
    /// The id of the text that names a behaviour.
    static std::string TextIdOf(std::string_view behaviour);

    void InitializeComponent(CameraSettingsData newData) override;
    void OnCameraBehaviourChangedChanged(int index);

protected:
    void OnDestroyed() override;

private:
    void ShowOptions();

    Ref<Dropdown> dropDown;
};

}  // namespace Tarnwick
