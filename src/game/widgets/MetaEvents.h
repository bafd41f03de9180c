// The events with which widgets shared by the battle and the meta screens ask for the meta windows.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

/// Asks for the settings window. From the battle's pause it is that window's transition data: the window tells it of
/// every new joystick mode.
struct OpenSettingsEvent : AbstractEvent {
    OpenSettingsEvent() = default;
    explicit OpenSettingsEvent(std::function<void(int32_t)> parametersJoystickUpdate)
        : ParametersJoystickUpdate(std::move(parametersJoystickUpdate)) {}

    std::function<void(int32_t)> ParametersJoystickUpdate;
};

}  // namespace Tarnwick
