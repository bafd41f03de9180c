// How a battle's session sets the director up: the services behind the special waves first, then the system itself,
// which must be the first that the scheduler runs.
#pragma once

#include "battle/director/GameDirectorSystem.h"
#include "ecs/IEntitySystemScheduler.h"

namespace Tarnwick {

/// The boss-fight, heist and objective-wave managers, under their interfaces. The HUD must be registered.
void RegisterDirectorServices(IConfigurator& world);
/// Makes the director, adds it to the scheduler and registers it as GameDirectorSystem and as ISpawnGate. The
/// director's entity must exist, with its record, in the director lookup.
Ref<GameDirectorSystem> CreateGameDirector(IConfigurator& world, IEntitySystemScheduler& scheduler);

}  // namespace Tarnwick
