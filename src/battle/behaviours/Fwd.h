// Forward declarations of the behaviours that other modules name, and of the services that behaviours take.
#pragma once

#include "battle/world/Fwd.h"

namespace Tarnwick {

class AoeGeneratorSelector;
class IExplosionGenerator;
class StatusManager;
using IAoeGeneratorSelector = AoeGeneratorSelector;
using IStatusManager = StatusManager;

}  // namespace Tarnwick
