#include "framework/threading/WorkerFactory.h"

#include "framework/collections/SyncTable.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

using JobQueue = HeapQueue<int64_t, IWorkerOneTime>;

struct Registry {
    std::atomic<bool> susspendDisableProcessing{false};
    OrdinalSyncTable<Ref<IWorker>> workers;
    std::mutex oneTimeMutex;
    Ref<JobQueue> oneTime;
};

/// Never destroyed, as a worker may still be running when the process ends.
Registry& Shared() {
    static auto* registry = new Registry;
    return *registry;
}

}  // namespace

Task<> Waiter::WaitAsync(TimeSpan duration) {
    return TimerDelay(duration);
}

OneTimeEntry::OneTimeEntry(JobName jobName, int64_t milliseconds) : name(std::move(jobName.Text)) {
    if (milliseconds <= 0) {
        throw ArgumentOutOfRangeException("milliseconds",
                                          Format("Execution time out of range '{0}' ms!", milliseconds));
    }
    if (name.empty()) throw ArgumentNullException("name");
    priority = (DateTime::UtcNow() + TimeSpan::FromMilliseconds(static_cast<double>(milliseconds))).Ticks();
}

void OneTimeEntry::SetCanceled(bool canceled) {
    if (canceled) priority = -1;
}

WorkerOneTime::WorkerOneTime(JobName name, int64_t milliseconds, WorkerProcessHandler work, bool isLongRunning,
                             Quorvel::ContinueOn resumeOn)
    : OneTimeEntry(std::move(name), milliseconds),
      handler(std::move(work)),
      longRunning(isLongRunning),
      continueOn(resumeOn) {}

Task<> WorkerOneTime::RunAsync() {
    try {
        co_await TaskExtensions::Continue(handler(), continueOn);
    } catch (const OperationCanceledException&) {
        co_return;
    } catch (const std::exception& error) {
        Log::Error(error, {}, Name(), {}, {"RunAsync", "WorkerOneTime"});
    }
}

Ref<IWorker> WorkerFactory::Create(const std::string& name, WorkerModel model, Ref<IWorkerImplementor> runtime) {
    if (name.empty()) throw ArgumentNullException("name");
    if (!runtime || !runtime->ProcessHandler()) throw ParameterException("runtime", "ProcessHandler");
    if (!runtime->Options()) throw ParameterException("runtime", "Options");
    if (runtime->Options()->Interval() < TimeSpan::Zero) throw ParameterException("runtime", "Interval");
    if (Ref<IWorker> existing = Find(name)) return existing;

    // The container is asked outside the lock, and is not published yet when the first workers are made.
    Ref<IWorker> worker = InstanceProvider::TryGet<IWorker>();
    if (!worker) worker = Make<Worker>();
    const auto lock = Shared().workers.Lock();
    return Shared().workers.GetValue(name, [&](const std::string&) { return worker->Start(name, runtime, model); });
}

Ref<IWorker> WorkerFactory::Create(const std::string& name, WorkerProcessHandler handler, Ref<IWorkerOptions> options,
                                   WorkerModel model, WorkerErrorHandler errorHandler,
                                   WorkerStateHandler stateHandler) {
    return Create(name, model,
                  Make<WorkerImplementor>(std::move(options), std::move(handler), std::move(stateHandler),
                                          std::move(errorHandler)));
}

Ref<IWorker> WorkerFactory::CreateAs(WorkerModel model, const std::string& name, Ref<IWorkerImplementor> runtime) {
    return Create(name, model, std::move(runtime));
}

Ref<IWorker> WorkerFactory::CreateAs(WorkerModel model, const std::string& name, WorkerProcessHandler handler,
                                     Ref<IWorkerOptions> options, WorkerErrorHandler errorHandler,
                                     WorkerStateHandler stateHandler) {
    return Create(name, std::move(handler), std::move(options), model, std::move(errorHandler),
                  std::move(stateHandler));
}

Ref<IWorker> WorkerFactory::CreateAs(WorkerModel model, const std::string& name, WorkerProcessHandler handler,
                                     TimeSpan interval, WorkerErrorHandler errorHandler,
                                     WorkerStateHandler stateHandler) {
    return Create(name, std::move(handler), Make<WorkerOptions>(interval), model, std::move(errorHandler),
                  std::move(stateHandler));
}

Ref<IWorker> WorkerFactory::Find(const std::string& name) {
    return Shared().workers[name];
}

bool WorkerFactory::Remove(const std::string& name) {
    const auto worker = Shared().workers.TryGetRemove(name);
    if (worker) (*worker)->Dispose();
    return worker.has_value();
}

bool WorkerFactory::Remove(const Ref<IWorker>& worker) {
    const auto lock = Shared().workers.Lock();
    return Find(worker->Name()) == worker && Shared().workers.Remove(worker->Name());
}

std::map<std::string, Ref<WorkerState>> WorkerFactory::GetState(bool prefix) {
    std::map<std::string, Ref<WorkerState>> states;
    for (const auto& [name, worker] : Shared().workers.Entries()) {
        states.emplace(prefix ? "Worker." + name : name, worker->GetState());
    }
    return states;
}

void WorkerFactory::Destroy() {
    for (const std::string& name : Shared().workers.Keys()) Remove(name);
    // The next application has a scheduler of its own, and so needs a new queue.
    Ref<JobQueue> dropped;
    const std::lock_guard lock(Shared().oneTimeMutex);
    dropped = std::move(Shared().oneTime);
}

bool WorkerFactory::SusspendDisableProcessing() {
    return Shared().susspendDisableProcessing;
}

void WorkerFactory::SetSusspendDisableProcessing(bool enabled) {
    Shared().susspendDisableProcessing = enabled;
}

Ref<IWorkerOneTime> WorkerFactory::Run(TimeSpan dueTime, WorkerProcessHandler handler, JobName name, bool longRunning,
                                       ContinueOn continueOn) {
    const auto job = Make<WorkerOneTime>(std::move(name), dueTime.Ticks() / TimeSpan::TicksPerMillisecond,
                                         std::move(handler), longRunning, continueOn);
    Register(job);
    return job;
}

Ref<IWorkerOneTime> WorkerFactory::Run(WorkerProcessHandler handler, JobName name, bool longRunning,
                                       ContinueOn continueOn) {
    return Run(TimeSpan::FromMilliseconds(1), std::move(handler), std::move(name), longRunning, continueOn);
}

void WorkerFactory::Register(Ref<IWorkerOneTime> job) {
    const std::lock_guard lock(Shared().oneTimeMutex);
    if (!Shared().oneTime) Shared().oneTime = Make<JobQueue>("job", OnOneTimeJobElapsed);
    Shared().oneTime->Insert(std::move(job));
}

void WorkerFactory::OnOneTimeJobElapsed(const Ref<IWorkerOneTime>& entry) {
    if (!entry || !entry->TryStart()) return;
    if (entry->ContinueOn() == ContinueOn::Main) {
        MainThread::Post([entry] { entry->RunAsync(); });
    } else {
        entry->RunAsync();
    }
}

Task<> WorkerFactory::WaitAsync(TimeSpan duration) {
    const auto waiter = InstanceProvider::TryGet<IWaiter>();
    co_await waiter->WaitAsync(duration);
}

}  // namespace Quorvel
