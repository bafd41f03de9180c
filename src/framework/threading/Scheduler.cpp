/*
 * Serves the registered heap queues from one named worker. On construction a scheduler claims that
 * worker and becomes the default; each tick then collects a queue's due entries and calls them
 * before moving to the next queue. One mutex guards the queue list and another the process-wide
 * default, and neither is held while entries run.
 */
#include "framework/threading/Scheduler.h"

#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/threading/WorkerFactory.h"

namespace Quorvel {
namespace {

constexpr char WorkerName[] = "Scheduler";

constinit std::mutex defaultMutex;
[[clang::no_destroy]] Weak<Scheduler> defaultScheduler;

template <class Step>
void LogFailure(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Error(error, {}, WorkerName, {}, LogSite::Current("OnProcessAsync"));
    }
}

}  // namespace

Scheduler::Scheduler(std::string schedulerName, TimeSpan interval)
    : name(std::move(schedulerName)), options(Make<WorkerOptions>(interval)) {
    if (name.empty()) throw ArgumentNullException("name");
    if (interval < TimeSpan::Zero) throw ArgumentOutOfRangeException("interval");
}

void Scheduler::OnConstructed() {
    // A scheduler that finds the name taken gets no worker and does not become the default.
    if (WorkerFactory::Exists(WorkerName)) return;
    worker = WorkerFactory::Create(WorkerName, WorkerModel::Thread, this);
    const std::lock_guard lock(defaultMutex);
    defaultScheduler = this;
}

Ref<Scheduler> Scheduler::Default() {
    {
        const std::lock_guard lock(defaultMutex);
        if (Ref<Scheduler> known = defaultScheduler.Lock()) return known;
    }
    // Asked outside the lock: if this builds a Scheduler, its OnConstructed takes defaultMutex
    // too.
    return InstanceProvider::TryGet<Scheduler>();
}

void Scheduler::Register(Ref<IHeapQueue> queue) {
    const std::lock_guard lock(queuesMutex);
    queues.emplace_back(queue);
}

WorkerProcessHandler Scheduler::ProcessHandler() {
    return [this] { return OnProcessAsync(); };
}

Task<> Scheduler::OnProcessAsync() {
    std::vector<Ref<IHeapQueue>> served;
    {
        const std::lock_guard lock(queuesMutex);
        std::erase(queues, nullptr);
        // Strong references keep the queues alive for the tick, and the copy lets a callback call
        // Register without deadlock.
        for (const auto& queue : queues) served.push_back(queue.Lock());
    }
    std::erase(served, nullptr);

    std::vector<Ref<Object>> due;
    for (const auto& queue : served) {
        LogFailure([&] { queue->OnProcess(due); });
        for (const auto& entry : due) LogFailure([&] { queue->Call(entry); });
        // Otherwise the next queue would be handed this one's entries.
        due.clear();
    }
    return CompletedTask();
}

void Scheduler::Dispose() {
    const Ref<Scheduler> held(this);
    {
        const std::scoped_lock lock(queuesMutex, defaultMutex);
        queues.clear();
        // Disposing a scheduler that never became the default leaves the real one in place.
        if (defaultScheduler == Weak(this)) defaultScheduler = nullptr;
    }
    if (const Ref<IWorker> running = worker.Lock()) running->Dispose();
}

}  // namespace Quorvel
