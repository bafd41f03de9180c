// The engine-side waiter through which the framework's workers and waits wait, and the worker whose rounds an engine
// routine drives, for builds without threads.
#pragma once

#include "framework/threading/Worker.h"
#include "framework/threading/WorkerFactory.h"
#include "platform/scene/Routine.h"

namespace Quorvel {

class EngineWaiter final : public IWaiter {
public:
    /// Waits the duration truncated to whole milliseconds; zero completes at once.
    Task<> WaitAsync(TimeSpan duration) override;
    /// A routine that waits once for that many milliseconds and ends.
    static Routine CoroutineWait(int32_t milliseconds);
};

/// Runs its rounds in a routine on the main thread: it polls an unfinished round every 0.01 s and waits between rounds
/// the time that the round reports; a negative time ends it. Nothing registers it by default.
class CoroutineWorker final : public Worker {
protected:
    WorkerModel Create(WorkerModel requested) override;

private:
    static Routine CoroutineWrap(Ref<CoroutineWorker> worker);
};

}  // namespace Quorvel
