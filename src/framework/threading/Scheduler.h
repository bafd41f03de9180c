// The application's clock for time-ordered work: a worker that, every tick, calls back the due entries of each heap
// queue. The container owns it.
#pragma once

#include "framework/collections/HeapQueue.h"
#include "framework/threading/Worker.h"

namespace Quorvel {

class Scheduler : public IWorkerImplementor, public virtual IDisposable {
public:
    explicit Scheduler(std::string schedulerName = "default", TimeSpan interval = TimeSpan::FromMilliseconds(100));

    /// The scheduler that owns the worker "Scheduler", else the container's, else none.
    static Ref<Scheduler> Default();

    const std::string& Name() const { return name; }
    TimeSpan Interval() const { return options->Interval(); }
    void SetInterval(TimeSpan interval) { options->SetInterval(interval); }

    /// The queue is served for as long as its owner keeps it.
    void Register(Ref<IHeapQueue> queue);
    /// One tick. An entry or a queue that fails is logged, and the rest are still served.
    Task<> OnProcessAsync();
    void Dispose() override;

    Ref<IWorkerOptions> Options() const override { return options; }
    WorkerProcessHandler ProcessHandler() override;

protected:
    void OnConstructed() override;

private:
    const std::string name;
    const Ref<WorkerOptions> options;
    Weak<IWorker> worker;

    std::mutex queuesMutex;
    std::vector<Weak<IHeapQueue>> queues;
};

}  // namespace Quorvel
