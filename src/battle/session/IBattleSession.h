// What the director and the windows of a battle ask of its session: the time it has run, and its pause. The battle
// session registers itself under this type.
#pragma once

#include "ecs/IECSService.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IBattleSession : public virtual IECSService {
public:
    /// Seconds that the systems have run.
    virtual float GetBattleTotalTime() const = 0;
    /// Counted: the first request stops the world and the last release restarts it.
    virtual Task<> SetPaused(bool paused) = 0;
    /// Not counted; it only tells the listeners, and the director stands still until the release.
    virtual Task<> SetPausedProgression(bool paused) = 0;
    /// While the world is stopped by SetPaused.
    virtual bool IsPaused() const = 0;
};

}  // namespace Tarnwick
