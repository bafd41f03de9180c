// A component that takes part in the frame: the base of nearly all game code in the scene.
#pragma once

#include <array>

#include "platform/scene/Clock.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

/// Names a started routine; the default names none.
enum class RoutineId : int64_t {};

/// The frame callbacks run only while the behaviour is active and enabled, in the order of enabling. One that a class
/// leaves as it is runs once at most for the whole class: then the scene knows that the class has nothing to do there,
/// and leaves every other behaviour of that class out of that pass from its first enabling on.
class Behaviour : public Component {
public:
    static void Describe(TypeBuilder<Behaviour> type);

    /// The three frame callbacks, in the order of the frame.
    enum class Pass : uint8_t { FixedUpdate, Update, LateUpdate };
    static constexpr size_t PassCount = 3;

    /// Runs the routine to its first yield. It stops when the object is deactivated or the behaviour destroyed, but
    /// not when the behaviour is merely disabled. On an inactive object it does not start. See Routine.h.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

protected:
    /// Once, before the first of the frame callbacks below.
    virtual void OnStart() {}
    /// The game went to the background, or came back.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

    /// Leaves the pass until woken: for a behaviour that has nothing to do there most of the time, whose callback
    /// would otherwise be called in every frame only to return, bringing the behaviour into the cache for nothing.
    /// The rest outlasts a disabling. Woken, the behaviour takes part again from the pass's next round, after those
    /// enabled before it.
    void Rest(Pass pass);
    void Wake(Pass pass);

private:
    friend class SceneInternals;

    // The frame callbacks. Private, so that no override calls the base's, which tells the scene that the class has
    // none; an override may be protected.

    /// Before physics, in every step in which scaled time passes.
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    /// After tweens, agents and animators have moved things.
    virtual void OnLateUpdate();

    void MarkIdle(Pass pass);
    /// Takes on what the behaviours of its class have taught about the passes that the class leaves as they are.
    void LearnIdlePassesOfClass();
    bool IsIdle(Pass pass) const { return (idlePasses >> static_cast<uint8_t>(pass) & 1u) != 0; }
    bool IsResting(Pass pass) const { return (restingPasses >> static_cast<uint8_t>(pass) & 1u) != 0; }

    /// Where the behaviour stands in each pass's list, or -1.
    std::array<int32_t, PassCount> updateSlots{-1, -1, -1};
    /// The passes whose callback this class does not override, each learnt when it first ran the base's.
    uint8_t idlePasses = 0;
    /// The passes that it rests from, until woken.
    uint8_t restingPasses = 0;
    int32_t runningRoutines = 0;
    bool startedInScene = false;
};

}  // namespace Quorvel
