#include "engine/threading/EngineWaiter.h"

#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/InstanceProvider.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"

namespace Quorvel {

Task<> EngineWaiter::WaitAsync(TimeSpan duration) {
    // Truncated; a wait beyond the range of whole milliseconds waits the longest it can.
    const auto milliseconds = Numeric::ToInt<int32_t>(duration.TotalMilliseconds());
    if (ApplicationManager::IsWeb()) {
        // The web has no timer thread: the wait goes through a routine, which ends in its own time.
        if (const auto routines = InstanceProvider::TryGet<ICoroutineManager>()) {
            routines->StartCoroutine(CoroutineWait(milliseconds));
        }
        co_return;
    }
    co_await TimerDelayMs(milliseconds);
}

Routine EngineWaiter::CoroutineWait(int32_t milliseconds) {
    co_yield YieldHelper::WaitForSecond(static_cast<float>(milliseconds) / 1000.0f);
}

WorkerModel CoroutineWorker::Create(WorkerModel requested) {
    InstanceProvider::Get<ICoroutineManager>()->StartCoroutine(CoroutineWrap(this));
    return requested;
}

Routine CoroutineWorker::CoroutineWrap(Ref<CoroutineWorker> worker) {
    while (true) {
        Task<TimeSpan> round = worker->OnProcessCoroutineAsync();
        while (!round.IsCompleted()) co_yield YieldHelper::WaitForSecond(0.01f);
        // A round that failed is already logged; it counts as a stop.
        const TimeSpan wait = round.IsCompletedSuccessfully() ? round.Result() : TimeSpan(-1);
        if (wait < TimeSpan::Zero) co_return;
        co_yield YieldHelper::WaitForSecond(static_cast<float>(wait.TotalSeconds()));
    }
}

}  // namespace Quorvel
