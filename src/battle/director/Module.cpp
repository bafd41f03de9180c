/*
 * Puts the managers of the special waves and the director itself into a battle's registry.
 */
#include "battle/director/Module.h"

#include "battle/director/WaveManagers.h"

namespace Tarnwick {

void RegisterDirectorServices(IConfigurator& world) {
    world.CreateAndRegister<IBossFightManager, BossFightManager>();
    world.CreateAndRegister<IHeistManager, HeistManager>();
    world.CreateAndRegister<IObjectiveWaveManager, ObjectiveWaveManager>();
}

Ref<GameDirectorSystem> CreateGameDirector(IConfigurator& world, IEntitySystemScheduler& scheduler) {
    const auto director = world.Create<GameDirectorSystem>();
    scheduler.AddSystem(director);
    // One object goes in under three types, so whoever asks a gate reads the state of the running
    // director.
    world.Register<GameDirectorSystem>(director);
    world.Register<ISpawnGate>(director);
    world.Register<IIntroGate>(director);
    return director;
}

}  // namespace Tarnwick
