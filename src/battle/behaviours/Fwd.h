// Forward declarations of the behaviours that other modules name, and of the services that behaviours take.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/world/Fwd.h"

namespace Tarnwick {

class IExplosionGenerator;

}  // namespace Tarnwick
