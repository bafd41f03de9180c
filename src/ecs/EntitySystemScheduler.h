// Owns a world's systems and its clock. The world's registry holds it under both of its interfaces.
#pragma once

#include <deque>

#include "ecs/IEntitySystemScheduler.h"

namespace Quorvel {

// Run cuts a frame into passes at the due times of unpaused fixed-step systems, and RunOnce runs
// whatever is due, in the order added. Before each system runs, deltaTime becomes its own step or
// the time since its last run. Retired component storage is released after the last pass.
class EntitySystemScheduler final : public IEntitySystemScheduler, public IRunContext, public WorldMember {
public:
    EntitySystemScheduler(IConfigurator& configurator, IEntityManager& manager);

    float TotalTime() const override { return totalTime; }
    float DeltaTime() const override { return deltaTime; }
    bool IsLastPassOfFrame() const override { return lastPassOfFrame; }
    IEntityManager& Manager() const override { return manager; }
    void LogEventForEntity(Entity entity, std::string_view message) const override;

    void Run(float elapsedTime) override;
    // Ignores pauses and due times, and leaves totalTime and the run records as they were.
    void RunTaggedOutOfSequence(float elapsedTime, int32_t tag) override;
    void PauseByTag(int32_t tag) override { SetPausedByTag(tag, true); }
    void UnpauseByTag(int32_t tag) override { SetPausedByTag(tag, false); }
    void PrintPerformanceTable() const override;
    void OnWorldClosing() override;

private:
    struct ExecutionOrder {
        bool IsFixedStep() const { return FixedTimeStep > 0; }

        const TypeKey* Type = nullptr;
        Ref<AEntitySystem> EntitySystem;
        int32_t Tag = 0;
        float FixedTimeStep = 0;
        bool Paused = false;
        // With a step of 0.5, a first frame of 1.25 has passes at 0, 0.5, 1 and 1.25.
        float NextRunTime = 0;
        float LastRunTime = 0;
        int64_t Ticks = 0;  // Nanoseconds.
        int32_t Runs = 0;
    };

    IConfigurator& Registry() const override { return configurator; }
    void AddByKey(const TypeKey& type, Ref<AEntitySystem> system, float fixedTimeStep, int32_t tag) override;
    void PauseByKey(const TypeKey& type, bool paused) override;
    bool ContainsByKey(const TypeKey& type) const override {
        return const_cast<EntitySystemScheduler*>(this)->Find(type) != nullptr;
    }

    ExecutionOrder* Find(const TypeKey& type);
    // A record must have every bit of the tag: 3 picks 7 but not 1, and 0 picks all.
    void SetPausedByTag(int32_t tag, bool paused);
    // The largest float when no unpaused system has a fixed step, which leaves Run a single pass.
    float GetNextFixedUpdate() const;
    void RunOnce(float time);

    IConfigurator& configurator;
    IEntityManager& manager;
    std::deque<ExecutionOrder> systems;  // A record stays in place if its system adds another.
    float totalTime = 0;
    float deltaTime = 0;
    bool lastPassOfFrame = true;
};

}  // namespace Quorvel
