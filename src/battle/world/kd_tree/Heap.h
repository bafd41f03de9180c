// The bounded heap in which the k-d tree's k-nearest search keeps its best points. It only ever grows its storage, so a
// search that has run once allocates nothing the next time. Slot 0 is unused: the parent of slot i is i / 2 and its
// children are 2i and 2i + 1.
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
    /// Moves the node up from `at` while `before(node, parent)`, then writes it there.
    template <class Before>
    void SiftUp(int32_t at, const Node& node, Before before) {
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

    int32_t nodesCount = 0;
    int32_t maxSize;
    std::vector<Node> heap;
};

/// Keeps the `k` smallest keys that it is offered, the largest of them at the root.
template <class T>
class KSmallestHeap : public BaseHeap<T> {
public:
    explicit KSmallestHeap(int32_t k = 1) : BaseHeap<T>(k) {}

    /// Empties it and sets how many it keeps; the room only grows.
    void Reset(int32_t k) {
        while (this->maxSize < k) this->UpsizeHeap();
        this->maxSize = k;
        this->nodesCount = 0;
    }
    bool Full() const { return this->nodesCount == this->maxSize; }

    /// When full, the new key replaces the largest kept if that is not smaller; otherwise it is dropped.
    void PushObj(const T& object, float key) {
        if (!Full()) {
            this->SiftUp(++this->nodesCount, {key, object}, std::greater<float>());
        } else if (key <= this->heap[1].key) {
            this->SiftDown(1, {key, object}, std::greater<float>());
        }
    }
    /// Empties the heap into the results, the largest key first.
    template <class Results>
    void FlushResult(Results& results) {
        while (!this->Empty()) {
            results.push_back({this->heap[1].object, this->heap[1].key});
            const auto last = this->heap[this->nodesCount--];
            if (this->nodesCount > 0) this->SiftDown(1, last, std::greater<float>());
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
