// A timer queue: entries keyed by a point in time, called back by the scheduler once that time has come.
// Insert, Remove and Clear may come from any thread; they take effect, in order, at the start of the next tick.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Object.h"

namespace Quorvel {

enum class HeapPriorityTypes { Milliseconds, Seconds };

class IHeapEntry : public virtual Object {
public:
    /// The due time on the queue's clock. Raising it postpones the entry; zero or less is never called back.
    virtual int64_t Priority() const = 0;
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool canceled) = 0;

    /// The entry's place in the heap, or -1. Only the queue writes it.
    std::atomic<int32_t> Position{-1};
};

/// What the scheduler needs of a queue.
class IHeapQueue : public virtual Object {
public:
    virtual std::string Name() const = 0;
    virtual int Count() const = 0;
    virtual int Capacity() const = 0;
    /// Applies the pending requests and appends the entries that are due, earliest first.
    virtual void OnProcess(std::vector<Ref<IHeapEntry>>& due) = 0;
    virtual void Call(const Ref<IHeapEntry>& entry) = 0;
    /// In position order.
    virtual std::vector<int64_t> GetPriorities() const = 0;
};

/// A double-ended heap. Node n holds positions 2n and 2n + 1, the smallest and the largest of its subtree.
class IntervalHeap {
public:
    using Comparer = std::function<bool(int64_t, int64_t)>;

    /// `comparer` says whether its first argument comes first; an empty one stands for ascending order.
    IntervalHeap(Comparer comparer, int nodeCount);

    int Count() const { return static_cast<int>(slots.size()); }
    int Capacity() const { return capacity; }
    /// 0 when empty.
    int64_t Peak() const { return slots.empty() ? 0 : slots.front().priority; }
    std::vector<int64_t> Priorities() const;
    bool Holds(const IHeapEntry& entry) const;

    /// A priority of zero or less is not stored.
    void InsertEntry(int64_t priority, Ref<IHeapEntry> entry);
    Ref<IHeapEntry> DeleteMin();
    Ref<IHeapEntry> DeleteAt(int position);
    void Clear();

private:
    struct Slot {
        int64_t priority;
        Ref<IHeapEntry> entry;
    };

    bool Less(int a, int b) const;
    void Swap(int a, int b);
    void BubbleUpMin(int node);
    void BubbleUpMax(int node);
    /// Swaps the two elements of a node if they are the wrong way round, and says so.
    bool OrderNode(int node);
    void HeapifyMin(int node);
    void HeapifyMax(int node);

    Comparer less;
    int capacity;
    std::vector<Slot> slots;
};

/// HeapQueue without its entry type.
class HeapQueueBase : public IHeapQueue {
public:
    /// The present, in the unit of the priorities. Without one they are UTC ticks.
    using IntervalHandler = std::function<int64_t()>;

    std::string Name() const override { return name; }
    int Count() const override;
    int Capacity() const override;
    std::vector<int64_t> GetPriorities() const override;
    void OnProcess(std::vector<Ref<IHeapEntry>>& due) override;

    bool IsEmpty() const { return Count() == 0; }
    /// The earliest priority, or 0.
    int64_t Peak() const;
    /// How far that lies after the last tick.
    TimeSpan PeakExpire() const;
    /// How long the last tick took.
    TimeSpan Duration() const;

    void Clear() { Request(Actions::Clear, nullptr); }

    void OnSerialize(auto& serializer) {
        int32_t capacity = Capacity();
        TimeSpan first = PeakExpire();
        TimeSpan lastDuration = Duration();
        serializer.Int32("capacity", capacity);
        serializer.TimeSpan("first", first);
        serializer.TimeSpan("duration", lastDuration);
    }

protected:
    enum class Actions { Insert, Remove, Clear };

    HeapQueueBase(std::string queueName, IntervalHandler clock, HeapPriorityTypes unit, IntervalHeap::Comparer comparer,
                  int capacity);
    /// Registers with the default scheduler, which must exist and which serves the queue for as long as it lives.
    void OnConstructed() override;
    void Request(Actions action, Ref<IHeapEntry> entry);

private:
    struct EntryArgs {
        Actions Action;
        Ref<IHeapEntry> Entry;
    };

    std::vector<EntryArgs> TakeRequests();
    void Apply(const EntryArgs& request);
    void DeleteEntry(const IHeapEntry& entry);

    const std::string name;
    const IntervalHandler intervalHandler;
    const HeapPriorityTypes heapPriority;

    std::mutex queueMutex;
    std::vector<EntryArgs> queue;

    /// Only the scheduler changes what follows; the lock is for those who read it for diagnostics.
    mutable std::recursive_mutex heapMutex;
    IntervalHeap heap;
    TimeSpan duration;
    int64_t expiredPriority = 0;
};

template <class TEntry>
class HeapQueue : public HeapQueueBase {
public:
    using Callback = std::function<void(const Ref<TEntry>&)>;

    HeapQueue(std::string name, Callback onDue, IntervalHandler intervalHandler = {},
              HeapPriorityTypes heapPriority = HeapPriorityTypes::Milliseconds, IntervalHeap::Comparer comparer = {},
              int capacity = 512)
        : HeapQueueBase(std::move(name), std::move(intervalHandler), heapPriority, std::move(comparer), capacity),
          callback(std::move(onDue)) {
        if (!callback) throw ArgumentNullException("callback");
    }

    void Insert(Ref<TEntry> entry) { Request(Actions::Insert, std::move(entry)); }
    void Remove(Ref<TEntry> entry) { Request(Actions::Remove, std::move(entry)); }
    void Call(const Ref<IHeapEntry>& entry) override { callback(As<TEntry>(entry)); }

private:
    const Callback callback;
};

}  // namespace Quorvel
