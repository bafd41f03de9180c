// Unit behaviours: the strategy objects that definitions are converted to. Most are private to their file and are
// reached only through the conversion factories.
#pragma once

#include "battle/model/Fwd.h"

namespace Tarnwick {

/// Teaches a world's conversion factories every logic, reaction, status, generator, action and objective. It creates
/// none of them, so their services may be registered later.
void RegisterBehaviourConversions(IConfigurator& world);

}  // namespace Tarnwick
