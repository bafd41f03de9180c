// An empty world: a registry with an entity manager and a scheduler.
#pragma once

#include "ecs/Configurator.h"
#include "ecs/EntityManager.h"
#include "ecs/EntitySystemScheduler.h"

namespace Quorvel {

struct TestWorld {
    explicit TestWorld(int32_t capacity = 2000)
        : Manager(*Registry->CreateAndRegister<IEntityManager, EntityManager>(capacity)),
          Scheduler(*Registry->CreateAndRegister<IEntitySystemScheduler, IRunContext, EntitySystemScheduler>()) {}
    TestWorld(const TestWorld&) = delete;
    ~TestWorld() { Registry->Dispose(); }

    // Creates the lists from left to right, one for each type given; with no types it does
    // nothing.
    template <class... T>
    void CreateLists() {
        (Manager.CreateComponentList<T>(), ...);
    }

    // Must stay declared above Manager and Scheduler: members initialise in declaration order, and
    // both references are bound to objects that this registry creates.
    Ref<IConfigurator> Registry = Configurator::Create();
    IEntityManager& Manager;
    EntitySystemScheduler& Scheduler;
};

}  // namespace Quorvel
