/*
 * Runs the part of a batching publisher that does not depend on the entry type: option checks,
 * state output and the worker's life cycle. Start gives the worker factory an Implementor, through
 * which each cycle reaches the derived class's OnRunAsync. The mutex is shared with the derived
 * template, which guards its queue and subscribers with it, so code here must release it before
 * calling into that class. Stop detaches the worker, disposes it and then drops entries and
 * subscribers.
 */
#include "framework/threading/PubSub.h"

#include "framework/core/ApplicationManager.h"
#include "framework/threading/WorkerFactory.h"
#include "runtime/Json.h"

namespace Quorvel {

PubSubOptions::PubSubOptions(TimeSpan interval, int32_t batchSize, PubSubFlags flags)
    : interval(interval), batchSize(batchSize), flags(flags) {
    Verify();
}

// Both bounds are inclusive: 10 ms with a batch of 1 or 1000 passes, while a batch of 0 or 1001
// throws.
void PubSubOptions::Verify() const {
    if (interval < TimeSpan::FromMilliseconds(10)) {
        throw ArgumentOutOfRangeException("interval", "Process interval must be more as 10ms!");
    }
    if (batchSize < 1 || batchSize > 1000) {
        throw ArgumentOutOfRangeException("batchSize", "Batch size must be in interval (1, 1000)!");
    }
}

ContinueOn PubSubOptions::ContinueOn() const {
    return HasFlag(flags, PubSubFlags::ContinueOnMain) ? ContinueOn::Main : ContinueOn::Whatever;
}

bool PubSubOptions::StopProcessing() const {
    return HasFlag(flags, PubSubFlags::BreakInSusspend) && ApplicationManager::Suspended();
}

std::string PubSubState::ToString() const {
    return ToJson(*this);
}

void PubSubState::Describe(TypeBuilder<PubSubState> type) {
    type.Fields(FIELD(Enabled).Key("enabled"), FIELD(Interval).Key("interval"), FIELD(BatchSize).Key("batchSize"),
                FIELD(Count).Key("count"), FIELD(Rps).Key("rps"), FIELD(Duration).Key("duration"),
                FIELD(DurationPeak).Key("durationPeak"));
}

/// What the worker runs. It only observes the publisher, which holds the worker.
class PubSubBase::Implementor final : public IWorkerImplementor {
public:
    explicit Implementor(PubSubBase* owner)
        : publisher(owner),
          options(owner->options),
          errorHandler(owner->subscriberExecutionExceptionReportingOverride) {}

    Ref<IWorkerOptions> Options() const override { return options; }
    bool HasWork() const override { return QueueCount() > 0; }
    WorkerErrorHandler ErrorHandler() override { return errorHandler; }

    // The worker that holds this calls each function as it fetches it, every cycle: a pointer keeps them small enough
    // to be held in place.
    WorkerProcessHandler ProcessHandler() override {
        return [this] {
            const auto owner = publisher.Lock();
            // Asked afresh each cycle, so entries held back by a suspension stay queued and go out
            // once it ends.
            return owner && !options->StopProcessing() ? owner->OnRunAsync() : CompletedTask();
        };
    }

    WorkerStateHandler StateHandler() override {
        return [this](WorkerState& state) {
            state.SetBatchSize(options->BatchSize());
            state.SetQueue(QueueCount());
        };
    }

private:
    // A publisher that is gone counts as an empty queue, so HasWork turns false and no cycle is
    // run.
    int32_t QueueCount() const {
        const auto owner = publisher.Lock();
        return owner ? owner->QueueCount() : 0;
    }

    // A strong reference would close a ring of publisher, worker and implementor, and the
    // publisher's destructor would never run.
    const Weak<PubSubBase> publisher;
    const Ref<PubSubOptions> options;
    const WorkerErrorHandler errorHandler;
};

// Stop cannot do this job here: it ends in DropEverything, whose override went with the derived
// part.
PubSubBase::~PubSubBase() {
    // Otherwise the next publisher of this class would be given the idle worker that holds its name.
    if (worker && !worker->IsCancellationRequested()) worker->Dispose();
}

std::string PubSubBase::Key() const {
    return TypeOf(*this).Name();
}

Ref<IWorker> PubSubBase::CurrentWorker() const {
    const std::lock_guard lock(mutex);
    return worker;
}

bool PubSubBase::Enabled() const {
    const auto current = CurrentWorker();
    return current && !current->IsCancellationRequested();
}

// Not the opposite of Enabled: with no worker both are false, which lets Add queue entries before
// Start.
bool PubSubBase::IsCancelled() const {
    const auto current = CurrentWorker();
    return current && current->IsCancellationRequested();
}

void PubSubBase::Start() {
    if (!HasSubscribers()) throw ApplicationException("PubSub<" + Key() + "> subscribers is empty!");
    const auto started = WorkerFactory::Create(Key(), WorkerModel::Task, Make<Implementor>(this));
    // Locked only now, since HasSubscribers takes the same non-recursive mutex.
    const std::lock_guard lock(mutex);
    worker = started;
}

void PubSubBase::Stop() {
    if (IsCancelled()) return;
    std::unique_lock lock(mutex);
    const auto stopped = std::exchange(worker, nullptr);
    // DropEverything locks this mutex again, so holding it any longer would deadlock.
    lock.unlock();
    if (stopped) stopped->Dispose();
    DropEverything();
}

void PubSubBase::Dispose() {
    if (!std::exchange(disposed, true)) Stop();
}

}  // namespace Quorvel
