/*
 * Drives an implementor in repeated cycles, from a loop, a timer or a caller that asks how long to
 * wait. Start stores the implementor and launches the loop or timer; all three paths check
 * readiness and then go through RunCycle. That awaits the process handler, routes its failure and
 * returns the wait that ProcessStats worked out. Cancelling the token source ends the work, and
 * Dispose also removes the worker from the factory. The timings are shared with readers under
 * statsMutex.
 */
#include "framework/threading/Worker.h"

#include <algorithm>

#include "framework/core/ApplicationManager.h"
#include "framework/core/TimeExtensions.h"
#include "framework/logging/Log.h"
#include "framework/threading/PerfCounter.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Event.h"
#include "runtime/Format.h"
#include "runtime/Guards.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

constexpr TimeSpan PreparedPollInterval = TimeSpan::FromMilliseconds(100);
/// A timer with no period would fire only once.
constexpr TimeSpan ShortestTimerPeriod = TimeSpan::FromMilliseconds(1);

// Relies on the order of the statuses: those ranked above Prepared count as well.
bool IsApplicationPrepared() {
    return ApplicationManager::Status() >= ApplicationStatus::Prepared;
}

}  // namespace

void WorkerOptions::FillFrom(const CustomTable& table) {
    interval = table.GetTimeSpan("interval");
    continueOn = table.GetEnum<Quorvel::ContinueOn>("continueOn");
}

WorkerImplementor::WorkerImplementor(Ref<IWorkerOptions> settings, WorkerProcessHandler onProcess,
                                     WorkerStateHandler onState, WorkerErrorHandler onError)
    : options(std::move(settings)),
      processHandler(std::move(onProcess)),
      stateHandler(std::move(onState)),
      errorHandler(std::move(onError)) {}

Ref<IWorker> Worker::Start(std::string workerName, Ref<IWorkerImplementor> implementor, WorkerModel requested) {
    if (!implementor) throw ArgumentNullException("runtime");
    name = std::move(workerName);
    runtime = std::move(implementor);
    cts = {};
    // Comes last because the loop or timer it launches reads the name, runtime and token source.
    model = Create(requested);
    return this;
}

WorkerModel Worker::Create(WorkerModel requested) {
    if (requested == WorkerModel::Timer) {
        timer.emplace(BindWeak(this, &Worker::OnProcessTimerAsync));
        ArmTimer(Interval());
    } else if (requested == WorkerModel::Task || requested == WorkerModel::Thread) {
        // The returned task is dropped, so the loop has to catch and log its own failures.
        OnProcessThreadAsync();
    }
    return requested;
}

// Wakes a loop that is waiting, but a cycle already under way runs to its end, since the handler
// receives no token.
void Worker::Stop() {
    cts.Cancel();
    if (timer) timer->Stop();
}

void Worker::Dispose() {
    // Removal from the factory could release the last other reference while this method is still
    // running.
    const Ref<IWorker> held(this);
    Stop();
    WorkerFactory::Remove(held);
}

Task<> Worker::WaitAsync(TimeSpan delay) {
    return TimerDelay(delay, cts.Token());
}

bool Worker::IsReady() const {
    return !suspended && runtime->HasWork() &&
           !(ApplicationManager::Suspended() && WorkerFactory::SusspendDisableProcessing());
}

Task<> Worker::OnProcessThreadAsync() {
    try {
        co_await SwitchToThreadPool();
        while (Enabled() && !IsApplicationPrepared()) co_await WaitAsync(PreparedPollInterval);
        while (Enabled()) {
            // When not ready, the loop sleeps a full interval, so work that arrives just after the
            // check waits that long.
            const TimeSpan wait = IsReady() ? co_await RunCycle("OnProcessThreadAsync") : Interval();
            if (wait > TimeSpan::Zero) {
                co_await WaitAsync(wait);
            } else {
                co_await Yield();
            }
            // A cycle that happened to end on the main thread must not keep the loop there.
            if (MainThread::IsCurrent() && runtime->Options()->ContinueOn() != ContinueOn::Main) {
                co_await SwitchToThreadPool();
            }
        }
    } catch (const std::exception& error) {
        // A cancellation after Stop is the normal way out of a wait and is not logged; anything
        // else caught here has ended the loop.
        if (Enabled() || !IsCancellation(std::current_exception())) Log::Error(error, "CRITICAL", name);
    }
}

Task<> Worker::OnProcessTimerAsync() {
    // A tick that fires while another is still in its cycle is dropped, not queued.
    if (isInTimerCycle.exchange(true)) co_return;
    std::optional<TimeSpan> wait;
    try {
        // Scoped to the try block so that the flag is cleared before ArmTimer; a tick due at once
        // would otherwise be dropped.
        const Finally leave([this] { isInTimerCycle = false; });
        // These exits leave the periodic timer running, so the next tick checks again.
        if (!IsApplicationPrepared() || !Enabled() || !IsReady()) co_return;
        timer->Stop();
        wait = co_await RunCycle("OnProcessTimerAsync");
    } catch (const std::exception& error) {
        Log::Error(error, "CRITICAL", name);
    }
    // Checked again because Stop may have come during the cycle, and arming would revive the
    // timer.
    if (wait && Enabled()) ArmTimer(*wait);
}

void Worker::ArmTimer(TimeSpan dueIn) {
    const TimeSpan interval = Interval();
    if (interval >= ShortestTimerPeriod) {
        // With a 100 ms interval and a 30 ms cycle, the next tick is due in 70 ms and later ones
        // every 100 ms.
        timer->Change(dueIn, interval);
    } else {
        timer->Change(ShortestTimerPeriod, ShortestTimerPeriod);
    }
}

Task<TimeSpan> Worker::OnProcessCoroutineAsync() {
    try {
        // A stopped worker answers with -1 s; one that is unprepared, not ready or failing answers
        // with its interval.
        if (!Enabled()) co_return TimeSpan::FromSeconds(-1);
        if (IsApplicationPrepared() && IsReady()) co_return co_await RunCycle("OnProcessCoroutineAsync");
    } catch (const std::exception& error) {
        Log::Error(error, "CRITICAL", name);
    }
    co_return Interval();
}

Task<TimeSpan> Worker::RunCycle(const char* member) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    try {
        // Kept in a local across the await, because a coroutine lambda reads its captures from
        // this object until it ends.
        const WorkerProcessHandler handler = runtime->ProcessHandler();
        co_await TaskExtensions::Continue(handler(), runtime->Options()->ContinueOn());
    } catch (const std::exception& error) {
        // The handler is told of cancellations too; without one they are swallowed and other
        // failures logged.
        if (const WorkerErrorHandler onError = runtime->ErrorHandler()) {
            onError(std::current_exception());
        } else if (!IsCancellation(std::current_exception())) {
            Log::Error(error, {}, name, {}, LogSite::Current(member));
        }
    }
    co_return ProcessStats(stopwatch.Elapsed());
}

TimeSpan Worker::ProcessStats(TimeSpan elapsed) {
    {
        const std::lock_guard lock(statsMutex);
        lastTime = DateTime::UtcNow();
        duration = elapsed;
        durationMax = std::max(durationMax, elapsed);
    }
    PerfCounter::Increment("worker", name, elapsed);

    const TimeSpan interval = Interval();
    // Leaves before the clamp, which needs a lower bound no greater than the upper one.
    if (interval <= TimeSpan::Zero) return interval;
    const TimeSpan remaining = interval - elapsed;
    if (-remaining >= MIN_INTERVAL_FOR_STATS && Log::IsEnabled("worker")) {
        Log::Trace(Format("Critical duration '{0}' interval '{1}'!", TimeSpanExtensions::ToAlignedString(elapsed),
                          TimeSpanExtensions::ToAlignedString(remaining)),
                   name);
    }
    // Cycles start an interval apart where possible: of 100 ms, a 30 ms cycle leaves 70, and a 250
    // ms cycle leaves 0.
    return std::clamp(remaining, TimeSpan::Zero, interval);
}

DateTime Worker::LastTime() const {
    const std::lock_guard lock(statsMutex);
    return lastTime;
}

Ref<WorkerState> Worker::GetState() const {
    const auto state = Make<WorkerState>();
    state->Model = EnumName(model);
    state->Interval = Interval();
    {
        const std::lock_guard lock(statsMutex);
        state->Time = lastTime;
        state->Duration = duration;
        state->Peak = durationMax;
    }
    // Called after the lock is released, so the handler may itself read LastTime.
    if (const WorkerStateHandler onState = runtime->StateHandler()) onState(*state);
    return state;
}

}  // namespace Quorvel
