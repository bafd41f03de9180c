// The settings window's events, fired on its bus by its buttons.
#pragma once

#include <functional>

#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

struct LogInEvent : AbstractEvent {};
struct LogOutEvent : AbstractEvent {};
struct ForgetAccountEvent : AbstractEvent {};
struct DiscordEvent : AbstractEvent {};
struct ShowPrivacySettingsEvent : AbstractEvent {};

/// The transition data of an opening from the battle's pause: the window tells it of every new joystick mode.
struct OpenSettingsEvent : AbstractEvent {
    OpenSettingsEvent() = default;
    explicit OpenSettingsEvent(std::function<void(int32_t)> parametersJoystickUpdate)
        : ParametersJoystickUpdate(std::move(parametersJoystickUpdate)) {}

    std::function<void(int32_t)> ParametersJoystickUpdate;
};

}  // namespace Tarnwick
