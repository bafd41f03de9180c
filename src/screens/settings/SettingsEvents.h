// The settings window's events, fired on its bus by its buttons.
#pragma once

#include <functional>

#include "game/widgets/MetaEvents.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

using namespace Quorvel;

struct LogInEvent : AbstractEvent {};
struct LogOutEvent : AbstractEvent {};
struct ForgetAccountEvent : AbstractEvent {};
struct DiscordEvent : AbstractEvent {};
struct ShowPrivacySettingsEvent : AbstractEvent {};

}  // namespace Tarnwick
