// A component that takes part in the frame: the base of nearly all game code in the scene.
#pragma once

#include "platform/scene/Clock.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

/// Names a started routine; the default names none.
enum class RoutineId : int64_t {};

/// The frame callbacks run only while the behaviour is active and enabled, in the order of enabling.
class Behaviour : public Component {
public:
    static void Describe(TypeBuilder<Behaviour> type);

    /// Runs the routine to its first yield. It stops when the object is deactivated or the behaviour destroyed, but
    /// not when the behaviour is merely disabled. On an inactive object it does not start. See Routine.h.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

protected:
    /// Once, before the first of the updates below.
    virtual void OnStart() {}
    /// Before physics, in every step in which scaled time passes.
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    /// After tweens, agents and animators have moved things.
    virtual void OnLateUpdate() {}
    /// The game went to the background, or came back.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class SceneInternals;

    int32_t updateSlot = -1;
    int32_t runningRoutines = 0;
    bool startedInScene = false;
};

}  // namespace Quorvel
