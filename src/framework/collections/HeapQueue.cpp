#include "framework/collections/HeapQueue.h"

#include <algorithm>
#include <bit>

#include "framework/logging/Log.h"
#include "framework/threading/Scheduler.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

int First(int node) {
    return 2 * node;
}

int Last(int node) {
    return 2 * node + 1;
}

int Parent(int node) {
    return (node - 1) / 2;
}

}  // namespace

IntervalHeap::IntervalHeap(Comparer comparer, int nodeCount)
    : less(comparer ? std::move(comparer) : std::less<int64_t>()),
      capacity(2 * static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(nodeCount, 1))))) {
    slots.reserve(capacity);
}

std::vector<int64_t> IntervalHeap::Priorities() const {
    std::vector<int64_t> priorities;
    for (const Slot& slot : slots) priorities.push_back(slot.priority);
    return priorities;
}

bool IntervalHeap::Holds(const IHeapEntry& entry) const {
    const int position = entry.Position;
    return position >= 0 && position < Count() && slots[position].entry == &entry;
}

void IntervalHeap::InsertEntry(int64_t priority, Ref<IHeapEntry> entry) {
    if (priority <= 0) return;
    if (Count() == capacity) slots.reserve(capacity *= 2);
    const int position = Count();
    const int node = position / 2;
    entry->Position = position;
    slots.push_back({priority, std::move(entry)});

    if (position == Last(node)) {
        OrderNode(node) ? BubbleUpMin(node) : BubbleUpMax(node);
    } else if (node > 0 && Less(Last(Parent(node)), position)) {
        Swap(Last(Parent(node)), position);
        BubbleUpMax(Parent(node));
    } else {
        BubbleUpMin(node);
    }
}

Ref<IHeapEntry> IntervalHeap::DeleteMin() {
    if (slots.empty()) throw ApplicationException();
    return DeleteAt(0);
}

Ref<IHeapEntry> IntervalHeap::DeleteAt(int position) {
    Swap(position, Count() - 1);
    Ref<IHeapEntry> entry = std::move(slots.back().entry);
    slots.pop_back();
    entry->Position = -1;

    const int node = position / 2;
    if (Last(node) >= Count()) return entry;
    const bool changedSide = OrderNode(node);
    if (position == First(node)) {
        HeapifyMin(node);
        changedSide ? BubbleUpMax(node) : BubbleUpMin(node);
    } else {
        HeapifyMax(node);
        changedSide ? BubbleUpMin(node) : BubbleUpMax(node);
    }
    return entry;
}

void IntervalHeap::Clear() {
    for (const Slot& slot : slots) slot.entry->Position = -1;
    slots.clear();
}

bool IntervalHeap::Less(int a, int b) const {
    return less(slots[a].priority, slots[b].priority);
}

void IntervalHeap::Swap(int a, int b) {
    std::swap(slots[a], slots[b]);
    slots[a].entry->Position = a;
    slots[b].entry->Position = b;
}

void IntervalHeap::BubbleUpMin(int node) {
    for (; node > 0 && Less(First(node), First(Parent(node))); node = Parent(node)) {
        Swap(First(node), First(Parent(node)));
    }
}

void IntervalHeap::BubbleUpMax(int node) {
    for (; node > 0 && Less(Last(Parent(node)), Last(node)); node = Parent(node)) Swap(Last(node), Last(Parent(node)));
}

bool IntervalHeap::OrderNode(int node) {
    if (Last(node) >= Count() || !Less(Last(node), First(node))) return false;
    Swap(First(node), Last(node));
    return true;
}

void IntervalHeap::HeapifyMin(int node) {
    while (true) {
        int smallest = First(node);
        for (const int child : {2 * node + 1, 2 * node + 2}) {
            if (First(child) < Count() && Less(First(child), smallest)) smallest = First(child);
        }
        if (smallest == First(node)) return;
        Swap(smallest, First(node));
        node = smallest / 2;
        OrderNode(node);
    }
}

void IntervalHeap::HeapifyMax(int node) {
    while (Last(node) < Count()) {
        int largest = Last(node);
        for (const int child : {2 * node + 1, 2 * node + 2}) {
            // The last node may hold one element, which is then its largest.
            const int candidate = std::min(Last(child), Count() - 1);
            if (First(child) < Count() && Less(largest, candidate)) largest = candidate;
        }
        if (largest == Last(node)) return;
        Swap(largest, Last(node));
        node = largest / 2;
        OrderNode(node);
    }
}

HeapQueueBase::HeapQueueBase(std::string queueName, IntervalHandler clock, HeapPriorityTypes unit,
                             IntervalHeap::Comparer comparer, int capacity)
    : name(std::move(queueName)),
      intervalHandler(std::move(clock)),
      heapPriority(unit),
      heap(std::move(comparer), capacity) {}

void HeapQueueBase::OnConstructed() {
    const Ref<Scheduler> scheduler = Scheduler::Default();
    if (!scheduler) throw InvalidOperationException("There is no scheduler to serve the queue '" + name + "'.");
    scheduler->Register(this);
}

int HeapQueueBase::Count() const {
    const std::lock_guard lock(heapMutex);
    return heap.Count();
}

int HeapQueueBase::Capacity() const {
    const std::lock_guard lock(heapMutex);
    return heap.Capacity();
}

std::vector<int64_t> HeapQueueBase::GetPriorities() const {
    const std::lock_guard lock(heapMutex);
    return heap.Priorities();
}

int64_t HeapQueueBase::Peak() const {
    const std::lock_guard lock(heapMutex);
    return heap.Peak();
}

TimeSpan HeapQueueBase::PeakExpire() const {
    const std::lock_guard lock(heapMutex);
    const int64_t ahead = heap.Count() > 0 ? heap.Peak() - expiredPriority : 0;
    if (!intervalHandler) return TimeSpan(ahead);
    const auto count = static_cast<double>(ahead);
    return heapPriority == HeapPriorityTypes::Milliseconds ? TimeSpan::FromMilliseconds(count)
                                                           : TimeSpan::FromSeconds(count);
}

TimeSpan HeapQueueBase::Duration() const {
    const std::lock_guard lock(heapMutex);
    return duration;
}

void HeapQueueBase::Request(Actions action, Ref<IHeapEntry> entry) {
    if (!entry && action != Actions::Clear) throw ArgumentNullException("entry");
    const std::lock_guard lock(queueMutex);
    queue.push_back({action, std::move(entry)});
}

std::vector<HeapQueueBase::EntryArgs> HeapQueueBase::TakeRequests() {
    const std::lock_guard lock(queueMutex);
    return std::exchange(queue, {});
}

void HeapQueueBase::OnProcess(std::vector<Ref<IHeapEntry>>& due) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const std::lock_guard lock(heapMutex);
    for (const EntryArgs& request : TakeRequests()) Apply(request);

    const int64_t now = intervalHandler ? intervalHandler() : DateTime::UtcNow().Ticks();
    expiredPriority = now;
    while (heap.Count() > 0 && heap.Peak() <= now) {
        Ref<IHeapEntry> entry = heap.DeleteMin();
        const int64_t priority = entry->Priority();
        if (priority <= 0 || entry->Canceled()) continue;
        if (priority > now) {
            heap.InsertEntry(priority, std::move(entry));
        } else {
            due.push_back(std::move(entry));
        }
    }
    duration = stopwatch.Elapsed();
}

void HeapQueueBase::Apply(const EntryArgs& request) {
    switch (request.Action) {
        case Actions::Insert:
            if (!request.Entry->Canceled()) heap.InsertEntry(request.Entry->Priority(), request.Entry);
            break;
        case Actions::Remove: DeleteEntry(*request.Entry); break;
        case Actions::Clear: heap.Clear(); break;
    }
}

void HeapQueueBase::DeleteEntry(const IHeapEntry& entry) {
    const int position = entry.Position;
    if (heap.Holds(entry)) {
        heap.DeleteAt(position);
    } else if (position >= 0 && position < heap.Count() && !entry.Canceled()) {
        Log::Error(Format("Invalid entry, doesn't match in queue!\nPRIORITY: '{0}'\nPOSITION: '{1}'\nCANCELLED: '{2}'",
                          entry.Priority(), position, false),
                   name, {}, LogSite::Current("CheckEntry"));
    }
}

}  // namespace Quorvel
