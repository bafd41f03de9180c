// A timer queue: entries keyed by a point in time, called back by the scheduler once that time has come.
// Insert, Remove and Clear may come from any thread; they take effect, in order, at the start of the next tick.
// The heap is an interval heap: node n holds positions 2n and 2n + 1, the smallest and the largest of its subtree.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/serialization/ISerializable.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Object.h"

namespace Quorvel {

enum class HeapPriorityTypes { Milliseconds, Seconds };

template <class TPriority>
class IHeapEntry : public virtual Object {
public:
    /// The due time on the queue's clock. Raising it postpones the entry; zero or less is never called back.
    virtual TPriority Priority() const = 0;
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool canceled) = 0;

    /// The entry's place in the heap, or -1 once it was taken out. Only the queue writes it.
    std::atomic<int32_t> Position{0};
};

/// What the scheduler needs of a queue, whatever its priorities and entries.
class IHeapQueue : public virtual Object {
public:
    virtual std::string Name() const = 0;
    virtual int Count() const = 0;
    virtual int Capacity() const = 0;
    /// Applies the pending requests and appends the entries that are due, earliest first.
    virtual void OnProcess(std::vector<Ref<Object>>& due) = 0;
    /// An object that is not an entry of this queue arrives at the callback as none.
    virtual void Call(const Ref<Object>& entry) = 0;
    /// In position order.
    virtual std::vector<int64_t> GetPriorities() const = 0;
};

/// The queue without its entry type; compiled once for 32-bit and once for 64-bit priorities.
template <class TPriority>
class HeapQueueCore : public IHeapQueue, public ISerializable {
public:
    using Entry = IHeapEntry<TPriority>;
    /// The present, in the unit of the priorities. Without one they are UTC ticks.
    using IntervalHandler = std::function<TPriority()>;
    /// Negative, zero or positive as the first priority comes before, with or after the second.
    using Comparer = std::function<int(TPriority, TPriority)>;

    /// One node of the heap. An empty slot holds priority 0 and no entry.
    struct Interval {
        TPriority First = 0;
        TPriority Last = 0;
        Ref<Entry> FirstEntry;
        Ref<Entry> LastEntry;

        std::pair<TPriority, Ref<Entry>> GetFirst() const { return {First, FirstEntry}; }
        std::pair<TPriority, Ref<Entry>> GetLast() const { return {Last, LastEntry}; }

        void OnSerialize(auto& serializer) {
            serializer.Value("first", First);
            serializer.Value("firstEntry", FirstEntry);
            serializer.Value("last", Last);
            serializer.Value("lastEntry", LastEntry);
        }
        std::string ToString() const;
    };

    /// Walks the stored priorities in position order, which is not sorted order. Each step reads the heap anew, so a
    /// tick meanwhile may end the walk early or show an element that has moved; once ended, it stays ended.
    class Enumerator {
    public:
        explicit Enumerator(const HeapQueueCore& queue) : queue(&queue) {}

        bool MoveNext();
        TPriority Current() const { return current; }
        /// A walk cannot be started over: take a new one.
        [[noreturn]] void Reset() const { throw NotSupportedException(); }

    private:
        const HeapQueueCore* queue;
        int position = 0;
        bool ended = false;
        TPriority current = 0;
    };

    /// The same walk for a range-for over the queue.
    class Iterator {
    public:
        explicit Iterator(Enumerator walk) : walk(walk), more(this->walk.MoveNext()) {}

        TPriority operator*() const { return walk.Current(); }
        Iterator& operator++() {
            more = walk.MoveNext();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !more; }

    private:
        Enumerator walk;
        bool more;
    };

    std::string Name() const override { return name; }
    int Count() const override;
    int Capacity() const override;
    std::vector<int64_t> GetPriorities() const override;
    Enumerator GetEnumerator() const { return Enumerator(*this); }
    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }
    void OnProcess(std::vector<Ref<Object>>& due) override;

    bool IsEmpty() const { return Count() == 0; }
    /// The earliest priority, or 0.
    TPriority Peak() const;
    /// How far the earliest priority lies after the last tick's clock value; negative for one inserted since.
    TimeSpan PeakExpire() const;
    /// How long the last tick took.
    TimeSpan Duration() const;

    void Clear() { Request(Actions::Clear, nullptr); }

    /// Heap insertion and removal of the minimum; for the scheduler's thread only.
    void InsertEntry(TPriority priority, Ref<Entry> entry);
    TPriority DeleteMin(Ref<Entry>& entry);

    /// Write-only members "capacity", "first" (PeakExpire) and "duration": nothing is read back.
    void OnSerialize(Serializer& serializer) override;
    /// The JSON text of OnSerialize.
    std::string ToString() const override;

protected:
    enum class Actions { Insert, Remove, Clear };

    HeapQueueCore(std::string queueName, IntervalHandler clock, HeapPriorityTypes unit, Comparer comparer,
                  int capacity);
    /// Registers with the default scheduler, which serves the queue for as long as its owner keeps it.
    void OnConstructed() override;
    void Request(Actions action, Ref<Entry> entry);

private:
    struct EntryArgs {
        Actions Action;
        Ref<Entry> Entry;
    };

    int Compare(TPriority a, TPriority b) const;
    void UpdateFirst(int node, TPriority priority, Ref<Entry> entry);
    void UpdateLast(int node, TPriority priority, Ref<Entry> entry);
    void UpdateFirst(int node, std::pair<TPriority, Ref<Entry>> slot) { UpdateFirst(node, slot.first, slot.second); }
    void UpdateLast(int node, std::pair<TPriority, Ref<Entry>> slot) { UpdateLast(node, slot.first, slot.second); }
    void ClearFirst(int node);
    void ClearLast(int node);
    void SwapFirstWithFirst(int a, int b);
    void SwapFirstWithLast(int a, int b);
    void SwapLastWithLast(int a, int b);
    /// Takes the element at position size - 1 out of its slot.
    std::pair<TPriority, Ref<Entry>> TakeLastElement();

    void BubbleUpMin(int node);
    void BubbleUpMax(int node);
    /// Each says whether its first pass swapped the two slots of the starting node.
    bool HeapifyMin(int node);
    bool HeapifyMax(int node);
    void DeleteEntry(Entry& entry);
    /// The entry's node and whether it sits in First, when the slot it names holds it.
    bool CheckEntry(const Entry& entry, int& node, bool& inFirst);
    void Apply(const EntryArgs& request);

    const std::string name;
    std::mutex queueMutex;
    std::vector<EntryArgs> queue;
    const Comparer comparer;
    const HeapPriorityTypes heapPriority;

    /// Only the scheduler changes what follows; the lock is for those who read it for diagnostics.
    mutable std::recursive_mutex heapMutex;
    std::vector<Interval> heap;
    int size = 0;
    const IntervalHandler intervalHandler;
    TimeSpan duration;
    TPriority expiredPriority = 0;
};

extern template class HeapQueueCore<int32_t>;
extern template class HeapQueueCore<int64_t>;

template <class TPriority, class TEntry>
class HeapQueue : public HeapQueueCore<TPriority> {
    static_assert(std::is_same_v<TPriority, int32_t> || std::is_same_v<TPriority, int64_t>,
                  "Not supported type of TPriority!");
    static_assert(std::is_base_of_v<IHeapEntry<TPriority>, TEntry>);

public:
    using Callback = std::function<void(const Ref<TEntry>&)>;
    using typename HeapQueueCore<TPriority>::IntervalHandler;
    using typename HeapQueueCore<TPriority>::Comparer;

    HeapQueue() = delete;
    /// A capacity is raised to a power of two nodes, each holding two elements.
    HeapQueue(std::string name, Callback onDue, IntervalHandler intervalHandler = {},
              HeapPriorityTypes heapPriority = HeapPriorityTypes::Milliseconds, Comparer comparer = {},
              int capacity = 512)
        : HeapQueueCore<TPriority>(std::move(name), CheckedClock(std::move(intervalHandler)), heapPriority,
                                   std::move(comparer), capacity),
          callback(std::move(onDue)) {
        if (!callback) throw ArgumentNullException("callback");
    }

    void Insert(Ref<TEntry> entry) { this->Request(HeapQueueCore<TPriority>::Actions::Insert, std::move(entry)); }
    void Remove(Ref<TEntry> entry) { this->Request(HeapQueueCore<TPriority>::Actions::Remove, std::move(entry)); }
    void Call(const Ref<Object>& entry) override { callback(As<TEntry>(entry)); }

private:
    static IntervalHandler CheckedClock(IntervalHandler clock) {
        if (std::is_same_v<TPriority, int32_t> && !clock) {
            throw ArgumentNullException("intervalHandler", "For Int32 type of TPriority must be defined!");
        }
        return clock;
    }

    const Callback callback;
};

}  // namespace Quorvel
