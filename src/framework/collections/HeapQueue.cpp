/*
 * Keeps timed entries in a double-ended heap and hands over those whose time has come. Callers
 * only append requests to a short list; a tick in OnProcess drains that list into the heap, then
 * pops the root while its smallest priority is not past the clock. The list and the heap have
 * separate locks, and a tick takes the heap's first and the list's second. The heap steps take no
 * lock themselves and rely on OnProcess holding it. Elements move through UpdateFirst and
 * UpdateLast, which keep each entry's Position in step, so DeleteEntry finds its slot without a
 * search.
 */
#include "framework/collections/HeapQueue.h"

#include <bit>

#include "framework/core/TimeExtensions.h"
#include "framework/logging/Log.h"
#include "framework/serialization/JsonSerializer.h"
#include "framework/threading/Scheduler.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

// Inverse of the child rule 2n + 1 and 2n + 2: nodes 1 and 2 give 0, nodes 3 and 4 give 1. The
// root gives -1, so callers must stop at node 0.
int Parent(int node) {
    return (node + 1) / 2 - 1;
}

}  // namespace

template <class TPriority>
std::string HeapQueueCore<TPriority>::Interval::ToString() const {
    const auto entryText = [](const Ref<Entry>& entry) {
        return entry ? Format("{{\"position\":{0}}}", entry->Position.load()) : std::string("null");
    };
    return Format("{{\"first\":{0},\"firstEntry\":{1},\"last\":{2},\"lastEntry\":{3}}}", First, entryText(FirstEntry),
                  Last, entryText(LastEntry));
}

// The lower bound of 1 keeps a zero or negative capacity out of the unsigned cast and guarantees
// node 0, which InsertEntry fills on an empty heap without checking for room. A capacity of 500
// gives 512 nodes, room for 1024 elements.
template <class TPriority>
HeapQueueCore<TPriority>::HeapQueueCore(std::string queueName, IntervalHandler clock, HeapPriorityTypes unit,
                                        Comparer order, int capacity)
    : name(std::move(queueName)),
      comparer(std::move(order)),
      heapPriority(unit),
      heap(std::bit_ceil(static_cast<unsigned>(std::max(capacity, 1)))),
      intervalHandler(std::move(clock)) {}

template <class TPriority>
void HeapQueueCore<TPriority>::OnConstructed() {
    const Ref<Scheduler> scheduler = Scheduler::Default();
    if (!scheduler) throw InvalidOperationException("There is no scheduler to serve the queue '" + name + "'.");
    scheduler->Register(this);
}

// Requests still waiting for a tick are not counted.
template <class TPriority>
int HeapQueueCore<TPriority>::Count() const {
    const std::lock_guard lock(heapMutex);
    return size;
}

template <class TPriority>
int HeapQueueCore<TPriority>::Capacity() const {
    const std::lock_guard lock(heapMutex);
    return 2 * static_cast<int>(heap.size());
}

template <class TPriority>
TPriority HeapQueueCore<TPriority>::Peak() const {
    const std::lock_guard lock(heapMutex);
    return size > 0 ? heap[0].First : 0;
}

template <class TPriority>
TimeSpan HeapQueueCore<TPriority>::PeakExpire() const {
    const std::lock_guard lock(heapMutex);
    // Widening before the subtraction keeps 32-bit priorities from overflowing. With a first
    // priority of 1500 and a last tick at 1200 the result is 300 units; before the first tick the
    // clock value is 0, so the whole priority is returned.
    const int64_t ahead = size > 0 ? static_cast<int64_t>(heap[0].First) - static_cast<int64_t>(expiredPriority) : 0;
    // Without a clock of their own the priorities are UTC ticks, whatever unit the queue was given.
    if (!intervalHandler) return TimeSpan::FromTicks(ahead);
    const auto count = static_cast<double>(ahead);
    return heapPriority == HeapPriorityTypes::Milliseconds ? TimeSpan::FromMilliseconds(count)
                                                           : TimeSpan::FromSeconds(count);
}

template <class TPriority>
TimeSpan HeapQueueCore<TPriority>::Duration() const {
    const std::lock_guard lock(heapMutex);
    return duration;
}

template <class TPriority>
std::vector<int64_t> HeapQueueCore<TPriority>::GetPriorities() const {
    const std::lock_guard lock(heapMutex);
    std::vector<int64_t> priorities;
    priorities.reserve(size);
    for (int position = 0; position < size; position++) {
        const Interval& node = heap[position / 2];
        priorities.push_back(position % 2 == 0 ? node.First : node.Last);
    }
    return priorities;
}

template <class TPriority>
bool HeapQueueCore<TPriority>::Enumerator::MoveNext() {
    const std::lock_guard lock(queue->heapMutex);
    if (ended || position >= queue->size) {
        ended = true;
        return false;
    }
    const Interval& node = queue->heap[position / 2];
    current = position % 2 == 0 ? node.First : node.Last;
    position++;
    return true;
}

template <class TPriority>
void HeapQueueCore<TPriority>::OnSerialize(Serializer& serializer) {
    // Each getter locks on its own, so a tick in between can make the three values come from
    // different states.
    int32_t capacity = Capacity();
    TimeSpan first = PeakExpire();
    TimeSpan lastDuration = Duration();
    serializer.Int32("capacity", capacity);
    serializer.TimeSpan("first", first);
    serializer.TimeSpan("duration", lastDuration);
}

template <class TPriority>
std::string HeapQueueCore<TPriority>::ToString() const {
    Serializer serializer;
    return serializer.SerializeValue(*this, 0, false, JsonSerializer::Resolve(nullptr));
}

template <class TPriority>
void HeapQueueCore<TPriority>::Request(Actions action, Ref<Entry> entry) {
    if (!entry && action != Actions::Clear) throw ArgumentNullException("entry");
    // Only the list's lock is taken, so a caller never waits for a running tick to finish its heap
    // work.
    const std::lock_guard lock(queueMutex);
    queue.push_back({action, std::move(entry)});
}

template <class TPriority>
void HeapQueueCore<TPriority>::OnProcess(std::vector<Ref<Object>>& due) {
    const Stopwatch stopwatch = Stopwatch::StartNew();
    const std::lock_guard lock(heapMutex);
    // Swapping the list out keeps its lock brief and lets requests be applied without it. The loop
    // repeats until a swap comes back empty, so requests that arrive while others are applied
    // still count for this tick.
    while (true) {
        std::vector<EntryArgs> requests;
        {
            const std::lock_guard taking(queueMutex);
            requests.swap(queue);
        }
        if (requests.empty()) break;
        for (const EntryArgs& request : requests) Apply(request);
    }

    // Read once, after the requests, so that all entries of this tick are judged against the same
    // moment.
    const TPriority now = intervalHandler ? intervalHandler() : static_cast<TPriority>(DateTime::UtcNow().Ticks());
    expiredPriority = now;
    while (size > 0 && heap[0].First <= now) {
        Ref<Entry> entry;
        DeleteMin(entry);
        // The heap holds the priority from insertion time, so the entry is asked again once it
        // surfaces. With a stored 100 and a clock of 120, an entry now saying 150 goes back in at
        // 150, while one saying 110 is due. Since a reinserted priority lies beyond the clock, the
        // same entry does not come round again in this loop.
        const TPriority priority = entry->Priority();
        if (priority <= 0 || entry->Canceled()) continue;
        if (priority > now) {
            InsertEntry(priority, std::move(entry));
        } else {
            due.push_back(Ref<Object>(entry.GetObject()));
        }
    }
    // Covers the requests and the collecting of due entries; the callbacks are not run here.
    duration = stopwatch.Elapsed();
}

template <class TPriority>
void HeapQueueCore<TPriority>::Apply(const EntryArgs& request) {
    switch (request.Action) {
        case Actions::Clear:
            // Fresh nodes release the entries they held, while the heap keeps the size it has
            // grown to.
            for (Interval& node : heap) node = Interval();
            size = 0;
            break;
        case Actions::Remove: DeleteEntry(*request.Entry); break;
        case Actions::Insert:
            if (!request.Entry->Canceled()) InsertEntry(request.Entry->Priority(), request.Entry);
            break;
    }
}

// OnProcess looks only at the root and compares it numerically with the clock, so a custom
// comparer must agree with numeric order for due entries to surface.
template <class TPriority>
int HeapQueueCore<TPriority>::Compare(TPriority a, TPriority b) const {
    if (comparer) return comparer(a, b);
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class TPriority>
void HeapQueueCore<TPriority>::UpdateFirst(int node, TPriority priority, Ref<Entry> entry) {
    // Must come before the move below, which leaves the parameter empty.
    if (entry) entry->Position = 2 * node;
    heap[node].First = priority;
    heap[node].FirstEntry = std::move(entry);
}

template <class TPriority>
void HeapQueueCore<TPriority>::UpdateLast(int node, TPriority priority, Ref<Entry> entry) {
    if (entry) entry->Position = 2 * node + 1;
    heap[node].Last = priority;
    heap[node].LastEntry = std::move(entry);
}

// Leaves the entry's Position alone, because the element may be on its way to another slot that
// will set it.
template <class TPriority>
void HeapQueueCore<TPriority>::ClearFirst(int node) {
    heap[node].First = 0;
    heap[node].FirstEntry = nullptr;
}

template <class TPriority>
void HeapQueueCore<TPriority>::ClearLast(int node) {
    heap[node].Last = 0;
    heap[node].LastEntry = nullptr;
}

template <class TPriority>
void HeapQueueCore<TPriority>::SwapFirstWithFirst(int a, int b) {
    const auto slot = heap[a].GetFirst();
    UpdateFirst(a, heap[b].GetFirst());
    UpdateFirst(b, slot);
}

// Also works within one node: the copy in slot survives the first write, so passing the same node
// twice exchanges its two ends.
template <class TPriority>
void HeapQueueCore<TPriority>::SwapFirstWithLast(int a, int b) {
    const auto slot = heap[a].GetFirst();
    UpdateFirst(a, heap[b].GetLast());
    UpdateLast(b, slot);
}

template <class TPriority>
void HeapQueueCore<TPriority>::SwapLastWithLast(int a, int b) {
    const auto slot = heap[a].GetLast();
    UpdateLast(a, heap[b].GetLast());
    UpdateLast(b, slot);
}

// Leaves size unchanged, so the caller must lower it afterwards. Size 5 takes First of node 2,
// size 6 takes Last of node 2.
template <class TPriority>
std::pair<TPriority, Ref<typename HeapQueueCore<TPriority>::Entry>> HeapQueueCore<TPriority>::TakeLastElement() {
    const int node = (size - 1) / 2;
    if (size % 2 == 1) {
        auto element = heap[node].GetFirst();
        ClearFirst(node);
        return element;
    }
    auto element = heap[node].GetLast();
    ClearLast(node);
    return element;
}

template <class TPriority>
void HeapQueueCore<TPriority>::InsertEntry(TPriority priority, Ref<Entry> entry) {
    if (priority <= 0) return;
    if (size == 0) {
        UpdateFirst(0, priority, std::move(entry));
        size = 1;
        return;
    }
    // Growing here guarantees that the node chosen below exists.
    if (size == 2 * static_cast<int>(heap.size())) heap.resize(2 * heap.size());

    const int node = size / 2;
    if (size % 2 == 1) {
        // An odd size means the last node holds only First; at size 5 the new element becomes
        // position 5, in node 2. It takes whichever end keeps First no greater than Last, and only
        // that end can now break the order with the ancestors.
        if (Compare(priority, heap[node].First) >= 0) {
            UpdateLast(node, priority, std::move(entry));
            BubbleUpMax(node);
        } else {
            UpdateLast(node, heap[node].GetFirst());
            UpdateFirst(node, priority, std::move(entry));
            BubbleUpMin(node);
        }
    } else {
        // The element opens a new node and must fit within its parent's range. One above the
        // parent's Last takes that slot and pushes the old maximum down into the new node; one
        // below the parent's First rises on the minimum side; anything between stays.
        const int parent = Parent(node);
        if (Compare(priority, heap[parent].Last) > 0) {
            UpdateFirst(node, heap[parent].GetLast());
            UpdateLast(parent, priority, std::move(entry));
            BubbleUpMax(parent);
        } else {
            UpdateFirst(node, priority, std::move(entry));
            if (Compare(priority, heap[parent].First) < 0) BubbleUpMin(node);
        }
    }
    size++;
}

template <class TPriority>
TPriority HeapQueueCore<TPriority>::DeleteMin(Ref<Entry>& entry) {
    if (size == 0) throw ApplicationException();
    const auto [priority, smallest] = heap[0].GetFirst();
    entry = smallest;
    entry->Position = -1;
    if (size == 1) {
        ClearFirst(0);
        size = 0;
        return priority;
    }
    // The last element fills the root so that the heap stays gapless. The size must drop before
    // HeapifyMin, which uses it to tell which slots are filled.
    auto element = TakeLastElement();
    UpdateFirst(0, std::move(element));
    size--;
    HeapifyMin(0);
    return priority;
}

template <class TPriority>
void HeapQueueCore<TPriority>::BubbleUpMin(int node) {
    if (node <= 0) return;
    // The rising element is held aside while larger parents move down one level, and is written
    // once at its final place.
    auto moving = heap[node].GetFirst();
    while (true) {
        const int parent = Parent(node);
        if (Compare(moving.first, heap[parent].First) >= 0) break;
        UpdateFirst(node, heap[parent].GetFirst());
        node = parent;
        if (parent == 0) break;
    }
    UpdateFirst(node, std::move(moving));
}

template <class TPriority>
void HeapQueueCore<TPriority>::BubbleUpMax(int node) {
    if (node <= 0) return;
    auto moving = heap[node].GetLast();
    while (true) {
        const int parent = Parent(node);
        if (Compare(moving.first, heap[parent].Last) <= 0) break;
        UpdateLast(node, heap[parent].GetLast());
        node = parent;
        if (parent == 0) break;
    }
    UpdateLast(node, std::move(moving));
}

template <class TPriority>
bool HeapQueueCore<TPriority>::HeapifyMin(int node) {
    bool swappedStart = false;
    for (bool firstPass = true;; firstPass = false) {
        // The sinking element may exceed the Last of the node it has reached; exchanging the two
        // restores the node before its children are compared.
        if (2 * node + 1 < size && Compare(heap[node].First, heap[node].Last) > 0) {
            SwapFirstWithLast(node, node);
            swappedStart = swappedStart || firstPass;
        }
        int smallest = node;
        const int left = 2 * node + 1;
        const int right = 2 * node + 2;
        // The First of the left child is position 4n + 2 and that of the right child 4n + 4, so
        // these tests ask whether the child exists at all.
        if (4 * node + 2 < size && Compare(heap[left].First, heap[node].First) < 0) smallest = left;
        if (4 * node + 4 < size && Compare(heap[right].First, heap[smallest].First) < 0) smallest = right;
        if (smallest == node) return swappedStart;
        SwapFirstWithFirst(smallest, node);
        node = smallest;
    }
}

template <class TPriority>
bool HeapQueueCore<TPriority>::HeapifyMax(int node) {
    bool swappedStart = false;
    for (bool firstPass = true;; firstPass = false) {
        if (2 * node + 1 < size && Compare(heap[node].Last, heap[node].First) < 0) {
            SwapFirstWithLast(node, node);
            swappedStart = swappedStart || firstPass;
        }
        int largest = node;
        bool single = false;
        const int left = 2 * node + 1;
        const int right = 2 * node + 2;
        if (4 * node + 3 < size && Compare(heap[left].Last, heap[node].Last) > 0) {
            largest = left;
        } else if (4 * node + 3 == size && Compare(heap[left].First, heap[node].Last) > 0) {
            largest = left;
            single = true;
        }
        if (4 * node + 5 < size && Compare(heap[right].Last, heap[largest].Last) > 0) {
            largest = right;
        } else if (4 * node + 5 == size && Compare(heap[right].First, heap[largest].Last) > 0) {
            largest = right;
            single = true;
        }
        if (largest == node) return swappedStart;
        if (single) {
            SwapFirstWithLast(largest, node);
        } else {
            SwapLastWithLast(largest, node);
        }
        node = largest;
    }
}

template <class TPriority>
bool HeapQueueCore<TPriority>::CheckEntry(const Entry& entry, int& node, bool& inFirst) {
    const int position = entry.Position;
    if (position < 0 || position >= size) return false;
    node = position / 2;
    inFirst = position % 2 == 0;
    const Ref<Entry>& held = inFirst ? heap[node].FirstEntry : heap[node].LastEntry;
    // Position alone proves nothing, since an entry that was never inserted also starts at 0; the
    // slot must hold this very object.
    if (held.Identity() == static_cast<const Object*>(&entry)) return true;
    if (entry.Canceled()) return false;
    Log::Error(Format("Invalid entry, doesn't match in queue!\nPRIORITY: '{0}'\nPOSITION: '{1}'\nCANCELLED: '{2}'",
                      entry.Priority(), position, entry.Canceled()),
               name, {}, {"CheckEntry", "HeapQueue"});
    return false;
}

// Fills the gap with the last element unless the entry sits in the last node. The request being
// applied holds a reference, so the entry outlives the clearing of its slot.
template <class TPriority>
void HeapQueueCore<TPriority>::DeleteEntry(Entry& entry) {
    int node = 0;
    bool inFirst = true;
    if (!CheckEntry(entry, node, inFirst)) return;
    entry.Position = -1;
    const int count = size;
    const int last = (count - 1) / 2;
    if (node != last) {
        auto element = TakeLastElement();
        if (inFirst) {
            UpdateFirst(node, std::move(element));
            size--;
            // A swap in the first pass means the replacement exceeded the node's Last and now sits
            // there, so it may have to rise on the maximum side. Without one it may instead be
            // smaller than the parent's First. The branch for Last mirrors this.
            HeapifyMin(node) ? BubbleUpMax(node) : BubbleUpMin(node);
        } else {
            UpdateLast(node, std::move(element));
            size--;
            HeapifyMax(node) ? BubbleUpMin(node) : BubbleUpMax(node);
        }
        return;
    }
    if (inFirst && count % 2 == 1) {
        ClearFirst(last);
    } else if (inFirst) {
        // The remaining element must move to First, because a node with one element keeps it
        // there. It already lies within the parent's range, so nothing has to rise.
        UpdateFirst(last, heap[last].GetLast());
        ClearLast(last);
    } else {
        ClearLast(last);
    }
    size--;
}

// The member definitions live here, and the header declares these two instantiations extern;
// another priority type would need its own line in both places.
template class HeapQueueCore<int32_t>;
template class HeapQueueCore<int64_t>;

}  // namespace Quorvel
