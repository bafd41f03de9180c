// The binary heaps of the k-d tree's searches: the cells still to search, nearest first, and the k nearest points
// found so far. Both only ever grow their storage, so a search that has run once allocates nothing the next time.
// Slot 0 is unused: the parent of slot i is i / 2 and its children are 2i and 2i + 1.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Tarnwick {

/// Keys in a complete binary tree, with an object beside each key.
template <class T>
class BaseHeap {
public:
    int32_t Count() const { return nodesCount; }
    bool Empty() const { return nodesCount == 0; }
    void Clear() { nodesCount = 0; }
    /// The key at the root. Throws ArgumentException on an empty heap.
    float HeadValue() const {
        RequireEntries();
        return heap[1].key;
    }
    const T& HeadObject() const {
        RequireEntries();
        return heap[1].object;
    }

protected:
    struct Node {
        float key;
        T object;
    };

    explicit BaseHeap(int32_t maxSize) : maxSize(maxSize), heap(maxSize + 1) {}

    void RequireEntries() const;
    /// Doubles the room.
    void UpsizeHeap() {
        maxSize = maxSize < 1 ? 1 : maxSize * 2;
        heap.resize(maxSize + 1);
    }
    /// Moves the node up from `at` while `before(node, parent)`, then writes it there. Always inlined: a search
    /// pushes a cell at every level that it descends.
    template <class Before>
    [[gnu::always_inline]] void SiftUp(int32_t at, const Node& node, Before before) {
        for (; at > 1 && before(node.key, heap[at / 2].key); at /= 2) heap[at] = heap[at / 2];
        heap[at] = node;
    }
    /// Moves the node down from `at` while a child goes before it, then writes it there.
    template <class Before>
    void SiftDown(int32_t at, const Node& node, Before before) {
        for (;;) {
            int32_t child = 2 * at;
            if (child > nodesCount) break;
            if (child < nodesCount && before(heap[child + 1].key, heap[child].key)) ++child;
            if (!before(heap[child].key, node.key)) break;
            heap[at] = heap[child];
            at = child;
        }
        heap[at] = node;
    }
    /// Takes the root out and mends the heap. Throws ArgumentException on an empty heap.
    template <class Before>
    T PopRoot(Before before) {
        RequireEntries();
        T object = heap[1].object;
        const Node last = heap[nodesCount--];
        if (nodesCount > 0) SiftDown(1, last, before);
        return object;
    }

    int32_t nodesCount = 0;
    int32_t maxSize;
    std::vector<Node> heap;
};

/// Gives back the object of the smallest key first. A push into a full heap first doubles its room.
template <class T>
class MinHeap : public BaseHeap<T> {
public:
    explicit MinHeap(int32_t initialSize) : BaseHeap<T>(initialSize) {}

    void PushObj(const T& object, float key) {
        if (this->nodesCount == this->maxSize) this->UpsizeHeap();
        this->SiftUp(++this->nodesCount, {key, object}, std::less<float>());
    }
    T PopObj() { return this->PopRoot(std::less<float>()); }
};

/// Keeps the `k` smallest keys that it is offered, the largest of them at the root.
template <class T>
class KSmallestHeap : public BaseHeap<T> {
public:
    explicit KSmallestHeap(int32_t k) : BaseHeap<T>(k) {}

    bool Full() const { return this->nodesCount == this->maxSize; }

    /// When full, the new key replaces the largest kept if that is not smaller; otherwise it is dropped.
    void PushObj(const T& object, float key) {
        if (!Full()) {
            this->SiftUp(++this->nodesCount, {key, object}, std::greater<float>());
        } else if (key <= this->heap[1].key) {
            this->SiftDown(1, {key, object}, std::greater<float>());
        }
    }
    /// Empties the heap into the lists, the largest key first. `keys` may be none.
    void FlushResult(std::vector<T>& results, std::vector<float>* keys) {
        while (!this->Empty()) {
            if (keys) keys->push_back(this->heap[1].key);
            results.push_back(this->PopRoot(std::greater<float>()));
        }
    }
};

/// Throws the ArgumentException of a pop from an empty heap.
[[noreturn]] void ThrowEmptyHeap();

template <class T>
void BaseHeap<T>::RequireEntries() const {
    if (nodesCount == 0) ThrowEmptyHeap();
}

}  // namespace Tarnwick
