// A named unit of background work that runs one cycle at a time at a steady cadence, once the application is
// prepared. WorkerFactory makes and owns workers.
#pragma once

#include <mutex>
#include <string>

#include "framework/core/Configuration.h"
#include "framework/serialization/CustomTable.h"
#include "framework/threading/Dispatcher.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

/// Task and Thread are both a loop on the pool; Timer is a timer that is disarmed during a cycle.
enum class WorkerModel : int32_t { Task, Thread, Timer };
ENUM_NAMES(WorkerModel, Task, Thread, Timer);

class IWorkerOptions : public virtual Object {
public:
    /// From the start of one cycle to the start of the next. A change applies from the next wait.
    virtual TimeSpan Interval() const = 0;
    /// Where the loop goes on after a cycle.
    virtual Quorvel::ContinueOn ContinueOn() const = 0;
};

class WorkerOptions : public virtual IWorkerOptions, public virtual IConfig {
public:
    explicit WorkerOptions(TimeSpan period = {}, Quorvel::ContinueOn resumeOn = Quorvel::ContinueOn::Whatever)
        : interval(period), continueOn(resumeOn) {}

    TimeSpan Interval() const override { return interval; }
    void SetInterval(TimeSpan period) { interval = period; }
    Quorvel::ContinueOn ContinueOn() const override { return continueOn; }

    void FillFrom(const CustomTable& table) override;
    void OnSerialize(auto& serializer) {
        TimeSpan period = interval;
        serializer.TimeSpan("interval", period);
        serializer.Enum("continueOn", continueOn);
        interval = period;
    }

private:
    std::atomic<TimeSpan> interval;
    Quorvel::ContinueOn continueOn;
};

/// A worker's figures, and whatever entries its implementor adds.
class WorkerState : public CustomTable {
public:
    int32_t BatchSize() const { return GetInt32("batchSize"); }
    void SetBatchSize(int32_t size) { Add("batchSize", size); }
    int32_t Queue() const { return GetInt32("queue"); }
    void SetQueue(int32_t length) { Add("queue", length); }

    std::string Model;
    TimeSpan Interval;
    /// When the last cycle ended.
    DateTime Time;
    TimeSpan Duration;
    TimeSpan Peak;
    TimeSpan Threshold;
};

using WorkerProcessHandler = std::function<Task<>()>;
using WorkerStateHandler = std::function<void(WorkerState&)>;
using WorkerErrorHandler = std::function<void(std::exception_ptr)>;

/// What a worker runs. The worker holds it, so one that holds its worker must dispose of it.
class IWorkerImplementor : public virtual Object {
public:
    virtual Ref<IWorkerOptions> Options() const = 0;
    /// Asked before every cycle; false skips it.
    virtual bool HasWork() const { return true; }
    /// One cycle. It is fetched anew for each.
    virtual WorkerProcessHandler ProcessHandler() = 0;
    virtual WorkerStateHandler StateHandler() { return {}; }
    /// Without one, a cycle's error is logged.
    virtual WorkerErrorHandler ErrorHandler() { return {}; }
};

class WorkerImplementor final : public IWorkerImplementor {
public:
    WorkerImplementor(Ref<IWorkerOptions> settings, WorkerProcessHandler onProcess, WorkerStateHandler onState = {},
                      WorkerErrorHandler onError = {});

    Ref<IWorkerOptions> Options() const override { return options; }
    // What the worker fetches calls the held functions in place, so that a cycle copies none of their captures.
    WorkerProcessHandler ProcessHandler() override {
        if (!processHandler) return {};
        return [this] { return processHandler(); };
    }
    WorkerStateHandler StateHandler() override {
        if (!stateHandler) return {};
        return [this](WorkerState& state) { stateHandler(state); };
    }
    WorkerErrorHandler ErrorHandler() override { return errorHandler; }

private:
    const Ref<IWorkerOptions> options;
    const WorkerProcessHandler processHandler;
    const WorkerStateHandler stateHandler;
    const WorkerErrorHandler errorHandler;
};

class IWorker : public virtual IDisposable {
public:
    virtual std::string Name() const = 0;
    /// A suspended worker skips its cycles.
    virtual bool Suspended() const = 0;
    virtual void SetSuspended(bool suspended) = 0;
    virtual bool IsCancellationRequested() const = 0;

    virtual Ref<IWorker> Start(std::string name, Ref<IWorkerImplementor> runtime, WorkerModel model) = 0;
    /// For good. A cycle under way runs to its end.
    virtual void Stop() = 0;
    virtual Ref<WorkerState> GetState() const = 0;
};

class Worker : public IWorker {
public:
    /// A cycle that overruns its interval by at least this much is traced under the section "worker".
    static constexpr TimeSpan MIN_INTERVAL_FOR_STATS = TimeSpan::FromMilliseconds(100);

    std::string Name() const override { return name; }
    bool Suspended() const override { return suspended; }
    void SetSuspended(bool value) override { suspended = value; }
    bool IsCancellationRequested() const override { return cts.IsCancellationRequested(); }
    bool Enabled() const { return !IsCancellationRequested(); }
    TimeSpan Interval() const { return runtime->Options()->Interval(); }
    DateTime LastTime() const;

    Ref<IWorker> Start(std::string workerName, Ref<IWorkerImplementor> implementor, WorkerModel requested) override;
    void Stop() override;
    Ref<WorkerState> GetState() const override;
    /// Stops, and leaves the factory's registry.
    void Dispose() override;

    /// One cycle, for a driver of its own. It answers how long to wait before the next; negative means stop.
    Task<TimeSpan> OnProcessCoroutineAsync();

protected:
    /// Starts whatever drives the cycles, and says which model that is.
    virtual WorkerModel Create(WorkerModel requested);
    /// Ends early, as cancelled, when the worker is stopped.
    virtual Task<> WaitAsync(TimeSpan delay);

private:
    Task<> OnProcessThreadAsync();
    Task<> OnProcessTimerAsync();
    bool IsReady() const;
    /// Runs the handler and answers the wait that keeps the cadence. `member` heads the log of a failure.
    Task<TimeSpan> RunCycle(const char* member);
    TimeSpan ProcessStats(TimeSpan elapsed);
    void ArmTimer(TimeSpan dueIn);

    std::string name;
    WorkerModel model = WorkerModel::Task;
    Ref<IWorkerImplementor> runtime;
    std::atomic<bool> suspended{false};
    CancellationTokenSource cts;
    std::optional<Timer> timer;
    std::atomic<bool> isInTimerCycle{false};

    mutable std::mutex statsMutex;
    DateTime lastTime;
    TimeSpan duration;
    TimeSpan durationMax;
};

}  // namespace Quorvel
