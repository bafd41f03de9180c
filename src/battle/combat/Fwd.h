// Forward declarations of the services that carry out blows, statuses and drops.
#pragma once

#include "battle/model/Fwd.h"
#include "battle/world/Fwd.h"

namespace Tarnwick {

class AoeGeneratorSelector;
class DropRecovery;
class DropResolver;
class HitResolver;
class StatusManager;
using IAoeGeneratorSelector = AoeGeneratorSelector;
using IDropRecovery = DropRecovery;
using IDropResolver = DropResolver;
using IHitResolver = HitResolver;
using IStatusManager = StatusManager;

}  // namespace Tarnwick
