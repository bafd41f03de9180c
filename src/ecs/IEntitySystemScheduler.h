// What the owner of a world uses to register its systems and run them. Times are in seconds; tags are bit masks.
#pragma once

#include "ecs/EntitySystem.h"
#include "ecs/IConfigurator.h"

namespace Quorvel {

class IEntitySystemScheduler : public virtual IECSService {
public:
    virtual float TotalTime() const = 0;
    virtual float DeltaTime() const = 0;
    virtual void LogEventForEntity(Entity entity, std::string_view message) const = 0;

    /// Builds the system through the registry and adds it.
    template <std::derived_from<AEntitySystem> T>
    Ref<T> CreateSystem(float fixedTimeStep = 0, int32_t tag = 1) {
        return AddSystem<T>(Registry().Create<T>(), fixedTimeStep, tag);
    }
    /// Systems run in the order they were added: once in every pass, or with a step above 0 at each multiple of it.
    template <std::derived_from<AEntitySystem> T>
    Ref<T> AddSystem(Ref<T> entitySystem, float fixedTimeStep = 0, int32_t tag = 1) {
        AddByKey(TypeKey::Of<T>(), entitySystem, fixedTimeStep, tag);
        return entitySystem;
    }

    /// Advances the world. The frame is cut into a pass at every due time of a fixed step before its end, and one at
    /// its end; each pass runs every system due by its time, so a variable-step system runs once in every pass.
    virtual void Run(float elapsedTime) = 0;
    /// Runs once every system that has any bit of `tag`, paused or not. The world's time stands still.
    virtual void RunTaggedOutOfSequence(float elapsedTime, int32_t tag) = 0;

    /// A system catches up on the time it missed when it is unpaused. Throws for a system that was not added.
    template <class T>
    void Pause(bool paused) {
        PauseByKey(TypeKey::Of<T>(), paused);
    }
    template <class T>
    bool Contains() const {
        return ContainsByKey(TypeKey::Of<T>());
    }
    /// Both match the systems that have every bit of `tag`.
    virtual void PauseByTag(int32_t tag) = 0;
    virtual void UnpauseByTag(int32_t tag) = 0;

    /// Logs the time spent in each system, the dearest first.
    virtual void PrintPerformanceTable() const = 0;

protected:
    virtual IConfigurator& Registry() const = 0;
    virtual void AddByKey(const TypeKey& type, Ref<AEntitySystem> system, float fixedTimeStep, int32_t tag) = 0;
    virtual void PauseByKey(const TypeKey& type, bool paused) = 0;
    virtual bool ContainsByKey(const TypeKey& type) const = 0;
};

}  // namespace Quorvel
