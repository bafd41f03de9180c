// The binary heaps that the k-d tree's searches keep their work and their results in. Both only ever grow their
// storage, so a search that has run once allocates nothing the next time. Slot 0 is unused: the parent of slot i is
// i / 2 and its children are 2i and 2i + 1.
#pragma once

#include <cstdint>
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
        return keys[1];
    }
    const T& HeadObject() const {
        RequireEntries();
        return objects[1];
    }

protected:
    explicit BaseHeap(int32_t maxSize) : maxSize(maxSize), keys(maxSize + 1), objects(maxSize + 1) {}

    void RequireEntries() const;
    void Swap(int32_t first, int32_t second) {
        std::swap(keys[first], keys[second]);
        std::swap(objects[first], objects[second]);
    }
    /// Doubles the room.
    void UpsizeHeap() {
        maxSize = maxSize < 1 ? 1 : maxSize * 2;
        keys.resize(maxSize + 1);
        objects.resize(maxSize + 1);
    }

    int32_t nodesCount = 0;
    int32_t maxSize;
    std::vector<float> keys;
    std::vector<T> objects;
};

/// Gives back the object of the smallest key first. It grows when it is full.
template <class T>
class MinHeap : public BaseHeap<T> {
public:
    explicit MinHeap(int32_t initialSize = 16) : BaseHeap<T>(initialSize) {}

    void PushObj(const T& object, float key) {
        if (this->nodesCount == this->maxSize) this->UpsizeHeap();
        int32_t at = ++this->nodesCount;
        this->keys[at] = key;
        this->objects[at] = object;
        for (; at > 1 && this->keys[at / 2] > this->keys[at]; at /= 2) this->Swap(at, at / 2);
    }
    T PopObj() {
        this->RequireEntries();
        const T result = this->objects[1];
        const int32_t last = this->nodesCount--;
        this->keys[1] = this->keys[last];
        this->objects[1] = this->objects[last];
        for (int32_t at = 1;;) {
            int32_t smallest = at;
            for (const int32_t child : {2 * at, 2 * at + 1}) {
                if (child <= this->nodesCount && this->keys[child] < this->keys[smallest]) smallest = child;
            }
            if (smallest == at) break;
            this->Swap(at, smallest);
            at = smallest;
        }
        return result;
    }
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
        if (Full()) {
            if (this->keys[1] < key) return;
            this->keys[1] = key;
            this->objects[1] = object;
            SiftDown(1);
            return;
        }
        int32_t at = ++this->nodesCount;
        this->keys[at] = key;
        this->objects[at] = object;
        for (; at > 1 && this->keys[at / 2] < this->keys[at]; at /= 2) this->Swap(at, at / 2);
    }
    /// Empties the heap into both lists, the largest key first.
    template <class Results>
    void FlushResult(Results& results) {
        while (!this->Empty()) {
            results.push_back({this->objects[1], this->keys[1]});
            const int32_t last = this->nodesCount--;
            this->keys[1] = this->keys[last];
            this->objects[1] = this->objects[last];
            SiftDown(1);
        }
    }

private:
    void SiftDown(int32_t at) {
        for (;;) {
            int32_t largest = at;
            for (const int32_t child : {2 * at, 2 * at + 1}) {
                if (child <= this->nodesCount && this->keys[child] > this->keys[largest]) largest = child;
            }
            if (largest == at) return;
            this->Swap(at, largest);
            at = largest;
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
