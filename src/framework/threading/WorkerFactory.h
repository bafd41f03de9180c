// The process's named workers, and handlers that run once after a delay. Safe on any thread.
#pragma once

#include <map>

#include "framework/collections/HeapQueue.h"
#include "framework/threading/Worker.h"

namespace Quorvel {

/// The replaceable way to wait.
class IWaiter : public virtual Object {
public:
    virtual Task<> WaitAsync(TimeSpan duration) = 0;
};

class Waiter : public IWaiter {
public:
    Task<> WaitAsync(TimeSpan duration) override;
};

/// A job's name. Without one it is "Handler^[f]", where f is the function that made the job.
struct JobName {
    JobName(std::nullopt_t = std::nullopt, const char* caller = __builtin_FUNCTION())
        : Text(std::string("Handler^[") + caller + "]") {}
    JobName(std::string text) : Text(std::move(text)) {}
    JobName(const char* text) : Text(text) {}

    std::string Text;
};

/// A heap entry that falls due once, some milliseconds after it was made. Disposing it cancels it.
class OneTimeEntry : public IHeapEntry<int64_t>, public virtual IDisposable {
public:
    const std::string& Name() const { return name; }

    int64_t Priority() const override { return priority; }
    bool Canceled() const override { return priority <= 0; }
    /// A cancelled job cannot be brought back.
    void SetCanceled(bool canceled) override;
    void Dispose() override { SetCanceled(true); }
    /// True for the one caller that may run it; it counts as cancelled from then on.
    bool TryStart() { return priority.exchange(-1) > 0; }

protected:
    OneTimeEntry(JobName jobName, int64_t milliseconds);

private:
    const std::string name;
    std::atomic<int64_t> priority;
};

class WorkerOneTime final : public OneTimeEntry {
public:
    WorkerOneTime(JobName name, int64_t milliseconds, WorkerProcessHandler work, bool isLongRunning = false,
                  Quorvel::ContinueOn resumeOn = Quorvel::ContinueOn::Whatever);

    /// Only reported: it does not change where the job runs.
    bool IsLongRunning() const { return longRunning; }
    Quorvel::ContinueOn ContinueOn() const { return continueOn; }
    /// Logs the handler's failure, and always succeeds.
    Task<> RunAsync();

private:
    const WorkerProcessHandler handler;
    const bool longRunning;
    const Quorvel::ContinueOn continueOn;
};

using IWorkerOneTime = WorkerOneTime;

class WorkerFactory {
public:
    /// Starts and registers a worker, unless there is one of that name, which is then returned as it is.
    static Ref<IWorker> Create(const std::string& name, WorkerModel model, Ref<IWorkerImplementor> runtime);
    static Ref<IWorker> Create(const std::string& name, WorkerProcessHandler handler, Ref<IWorkerOptions> options,
                               WorkerModel model, WorkerErrorHandler errorHandler = {},
                               WorkerStateHandler stateHandler = {});

    // After the name these take an implementor, or: handler, options or interval, [error handler, state handler].
    template <class... Args>
    static Ref<IWorker> CreateTask(const std::string& name, Args... args) {
        return CreateAs(WorkerModel::Task, name, std::move(args)...);
    }
    template <class... Args>
    static Ref<IWorker> CreateThread(const std::string& name, Args... args) {
        return CreateAs(WorkerModel::Thread, name, std::move(args)...);
    }
    template <class... Args>
    static Ref<IWorker> CreateTimer(const std::string& name, Args... args) {
        return CreateAs(WorkerModel::Timer, name, std::move(args)...);
    }

    static Ref<IWorker> Find(const std::string& name);
    static bool Exists(const std::string& name) { return Find(name) != nullptr; }
    /// Also disposes the worker.
    static bool Remove(const std::string& name);
    /// Only forgets the worker.
    static bool Remove(const Ref<IWorker>& worker);
    /// By name, or by "Worker." and the name.
    static std::map<std::string, Ref<WorkerState>> GetState(bool prefix = false);
    /// Disposes every worker and drops the jobs that have not run.
    static void Destroy();

    /// While on, workers skip their cycles whenever the application is suspended.
    static bool SusspendDisableProcessing();
    static void SetSusspendDisableProcessing(bool enabled);

    /// Runs the handler at the scheduler's first tick after `dueTime`, which is at least 1 ms. It starts on the
    /// scheduler's thread unless `continueOn` is Main. A handler captures whatever state it needs.
    static Ref<IWorkerOneTime> Run(TimeSpan dueTime, WorkerProcessHandler handler, JobName name = {},
                                   bool longRunning = false, ContinueOn continueOn = ContinueOn::Whatever);
    /// At the next tick.
    static Ref<IWorkerOneTime> Run(WorkerProcessHandler handler, JobName name = {}, bool longRunning = false,
                                   ContinueOn continueOn = ContinueOn::Whatever);
    static void Register(Ref<IWorkerOneTime> job);

    /// Waits through the registered IWaiter.
    static Task<> WaitAsync(TimeSpan duration);

private:
    static Ref<IWorker> CreateAs(WorkerModel model, const std::string& name, Ref<IWorkerImplementor> runtime);
    static Ref<IWorker> CreateAs(WorkerModel model, const std::string& name, WorkerProcessHandler handler,
                                 Ref<IWorkerOptions> options, WorkerErrorHandler errorHandler = {},
                                 WorkerStateHandler stateHandler = {});
    static Ref<IWorker> CreateAs(WorkerModel model, const std::string& name, WorkerProcessHandler handler,
                                 TimeSpan interval, WorkerErrorHandler errorHandler = {},
                                 WorkerStateHandler stateHandler = {});
    static void OnOneTimeJobElapsed(const Ref<IWorkerOneTime>& entry);
};

}  // namespace Quorvel
