// A batching publisher. Producers add entries from any thread; at every interval a worker takes up to one batch, gives
// it to all subscribers and waits for them. A failed batch is reported and never retried.
#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/logging/Processors.h"
#include "framework/threading/Worker.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Guards.h"
#include "runtime/Task.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

enum class PubSubFlags : int32_t { None = 0, BreakInSusspend = 1, RunOnMain = 2, ContinueOnMain = 4 };
ENUM_FLAGS(PubSubFlags, None, BreakInSusspend, RunOnMain, ContinueOnMain);

class PubSubOptions : public virtual IWorkerOptions {
public:
    /// At least 10 ms, and 1 to 1000 entries.
    PubSubOptions(TimeSpan interval, int32_t batchSize, PubSubFlags flags = PubSubFlags::None);

    TimeSpan Interval() const override { return interval; }
    Quorvel::ContinueOn ContinueOn() const override;
    int32_t BatchSize() const { return batchSize; }
    PubSubFlags Flags() const { return flags; }
    /// True while the application is suspended, if the flags ask for a break then.
    bool StopProcessing() const;
    bool RunOnMain() const { return HasFlag(flags, PubSubFlags::RunOnMain); }

protected:
    void Verify() const;

    TimeSpan interval;
    int32_t batchSize;
    PubSubFlags flags;
};

/// A report on a publisher.
struct PubSubState {
    bool Enabled = false;
    TimeSpan Interval;
    int32_t BatchSize = 0;
    int64_t Count = 0;
    /// Records per second.
    float Rps = 0;
    TimeSpan Duration;
    TimeSpan DurationPeak;

    std::string ToString() const;
    static void Describe(TypeBuilder<PubSubState> type);
};

class IPubSubPublisher : public virtual Object {
public:
    virtual std::string Key() const = 0;
    virtual bool Enabled() const = 0;
    virtual Ref<PubSubOptions> BaseOptions() const = 0;
    virtual int32_t QueueCount() const = 0;
};

/// All of PubSub that does not depend on the entry type.
class PubSubBase : public virtual IPubSubPublisher, public virtual IDisposable {
public:
    ~PubSubBase() override;

    /// The name of the publisher's class, and of its worker.
    std::string Key() const override;
    bool Enabled() const override;
    Ref<PubSubOptions> BaseOptions() const override { return options; }
    std::string GetState(std::string_view = {}) const { return "NotImplemented"; }

    /// Needs a subscriber. The cycles begin once the application is prepared.
    virtual void Start();
    /// Drops what is still queued, and disposes and forgets the subscribers.
    virtual void Stop();
    void Dispose() override;

protected:
    explicit PubSubBase(Ref<PubSubOptions> options) : options(std::move(options)) {}

    /// True once the worker was stopped from outside.
    bool IsCancelled() const;

    virtual bool HasSubscribers() const = 0;
    virtual Task<> OnRunAsync() = 0;
    virtual void DropEverything() = 0;

    /// Set before Start, it is told of a failed cycle in place of the log.
    std::function<void(std::exception_ptr)> subscriberExecutionExceptionReportingOverride;
    mutable std::mutex mutex;

private:
    class Implementor;

    Ref<IWorker> CurrentWorker() const;

    const Ref<PubSubOptions> options;
    Ref<IWorker> worker;
    bool disposed = false;
};

/// A derived class that is itself a subscriber of TData gets its own batches, after the initial subscribers.
template <class TData, class TOptions = PubSubOptions>
class PubSub : public PubSubBase {
public:
    using Subscriber = IPubSubSubscriber<TData>;

    template <class Subscribers = std::vector<Ref<Subscriber>>>
    explicit PubSub(Ref<TOptions> options, const Subscribers& initial = {})
        : PubSubBase(options), typedOptions(options), subscribers(initial.begin(), initial.end()) {}

    const Ref<TOptions>& Options() const { return typedOptions; }

    std::vector<Ref<Subscriber>> Subscribers() {
        const std::lock_guard lock(mutex);
        auto listed = subscribers;
        std::ranges::replace(listed, Ref<Subscriber>(), Self());
        return listed;
    }

    void Register(const Ref<Subscriber>& subscriber) {
        const Ref<Subscriber> entry = subscriber == Self() ? nullptr : subscriber;
        const std::lock_guard lock(mutex);
        if (std::ranges::find(subscribers, entry) == subscribers.end()) subscribers.push_back(entry);
    }

    /// Entries added before Start wait for it.
    virtual void Add(Ref<TData> entry) {
        if (IsCancelled()) return;
        const std::lock_guard lock(mutex);
        queue.push_back(std::move(entry));
    }

    int32_t QueueCount() const final {
        const std::lock_guard lock(mutex);
        return static_cast<int32_t>(queue.size());
    }

protected:
    void OnConstructed() override {
        if (Self()) Register(Self());
    }

private:
    Ref<Subscriber> Self() { return As<Subscriber>(this); }

    bool HasSubscribers() const final {
        const std::lock_guard lock(mutex);
        return !subscribers.empty();
    }

    /// What one cycle works with. A cycle ends before the next begins, so the publisher keeps one set and refills it
    /// in place: a cycle then takes nothing from the heap once the lists have grown to their batch and subscribers.
    struct Cycle {
        std::vector<Ref<TData>> Batch;
        std::vector<Ref<Subscriber>> Subscribers;
        std::vector<Task<>> Deliveries;
    };

    void TakeBatch(std::vector<Ref<TData>>& batch) {
        const std::lock_guard lock(mutex);
        const auto end = queue.begin() + std::min<ptrdiff_t>(std::ssize(queue), typedOptions->BatchSize());
        batch.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(end));
        queue.erase(queue.begin(), end);
    }

    void ListSubscribers(std::vector<Ref<Subscriber>>& listed) {
        const std::lock_guard lock(mutex);
        listed.assign(subscribers.begin(), subscribers.end());
        std::ranges::replace(listed, Ref<Subscriber>(), Self());
    }

    Task<> OnRunAsync() final {
        // A cycle that overlaps another, which a restarted worker could start, works on lists of its own.
        Cycle own;
        const bool keeps = !cycleRunning.exchange(true);
        Cycle& cycle = keeps ? kept : own;
        const Finally release([&cycle, keeps, this] {
            cycle.Batch.clear();
            cycle.Subscribers.clear();
            cycle.Deliveries.clear();
            if (keeps) cycleRunning = false;
        });
        TakeBatch(cycle.Batch);
        if (cycle.Batch.empty()) co_return;
        try {
            ListSubscribers(cycle.Subscribers);
            for (const auto& subscriber : cycle.Subscribers)
                cycle.Deliveries.push_back(subscriber->OnProcessAsync(cycle.Batch));
        } catch (const std::exception&) {
            // Those that have started still read the batch, so it must outlive them.
            cycle.Deliveries.push_back(TaskFromException(std::current_exception()));
        }
        if (cycle.Deliveries.size() == 1) {
            co_await cycle.Deliveries.front();
        } else {
            co_await Detail::WhenAllOf(cycle.Deliveries);
        }
    }

    void DropEverything() final {
        std::unique_lock lock(mutex);
        queue.clear();
        const auto dropped = std::exchange(subscribers, {});
        lock.unlock();
        for (const auto& subscriber : dropped) {
            if (subscriber) subscriber->Dispose();
        }
    }

    const Ref<TOptions> typedOptions;
    /// None stands for the publisher itself, which must not own itself.
    std::vector<Ref<Subscriber>> subscribers;
    std::deque<Ref<TData>> queue;
    Cycle kept;
    std::atomic<bool> cycleRunning = false;
};

}  // namespace Quorvel
