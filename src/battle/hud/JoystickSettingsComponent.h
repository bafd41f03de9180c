// The settings row that chooses how the battle's joystick behaves. The choice is the index of the selector's option,
// kept in the preferences, which the battle's joystick panel reads when it is enabled. The row names the modes in the
// player's language and follows a change of it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit/Fwd.h"
#include "services/settings/ASettingsComponent.h"

namespace Tarnwick {

struct JoystickSettingsData {
    /// Told of every new mode; may be absent.
    std::function<void(int32_t mode)> OnJoystickUpdate;
};

class JoystickSettingsComponent final : public ASettingsComponent<JoystickSettingsData> {
public:
    using Data = JoystickSettingsData;

    static constexpr std::string_view JOYSTICK_MODE_KEY = "joystick_mode";
    /// 0 is fixed, 1 floating and 2 draggable.
    static constexpr int32_t DEFAULT_MODE = 2;
    /// By mode: the last part of the id of the text that names it, and the name where there is no such text.
    static constexpr std::array<std::string_view, 3> ModeNames = {"Fixed", "Floating", "Dynamic"};

    static void Describe(TypeBuilder<JoystickSettingsComponent> type);
    static std::string TextIdOf(int32_t mode);

    void InitializeComponent(Data newData) override;
    void OnClear() override;
    void OnJoystickChange(int32_t mode);

protected:
    void OnDestroyed() override;

private:
    void ShowOptions();

    Ref<Dropdown> joystickSelector;
};

}  // namespace Tarnwick
