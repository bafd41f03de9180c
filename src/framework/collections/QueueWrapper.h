// First-in, first-out queues behind an interface, so that helpers can fill any of them.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <ranges>
#include <span>

#include "runtime/Errors.h"
#include "runtime/Object.h"

namespace Quorvel {

class ICountable : public virtual Object {
public:
    virtual int32_t Count() const = 0;
};

template <class T>
class IQueue : public virtual ICountable {
public:
    virtual void Clear() = 0;
    virtual void Enqueue(T element) = 0;
    // These two throw InvalidOperationException when the queue is empty.
    virtual T Dequeue() = 0;
    virtual const T& Peek() const = 0;
    /// Copies the elements, oldest first, into `array` from `index` on.
    virtual void CopyTo(std::span<T> array, int32_t index) const = 0;
};

/// Takes no lock.
template <class T>
class QueueWrapper : public IQueue<T> {
public:
    QueueWrapper() = default;
    template <std::ranges::common_range Range>
    explicit QueueWrapper(const Range& collection) : queue(collection.begin(), collection.end()) {}

    int32_t Count() const override { return static_cast<int32_t>(queue.size()); }
    void Clear() override { queue.clear(); }
    void Enqueue(T element) override { queue.push_back(std::move(element)); }

    T Dequeue() override {
        RequireElement();
        return *TryDequeue();
    }
    const T& Peek() const override {
        RequireElement();
        return queue.front();
    }

    std::optional<T> TryDequeue() {
        if (queue.empty()) return std::nullopt;
        T oldest = std::move(queue.front());
        queue.pop_front();
        return oldest;
    }
    std::optional<T> TryPeek() const { return queue.empty() ? std::nullopt : std::optional<T>(queue.front()); }

    void CopyTo(std::span<T> array, int32_t index) const override {
        if (index < 0 || index > std::ssize(array)) throw ArgumentOutOfRangeException("index");
        if (std::ssize(array) - index < Count()) throw ArgumentException("The array is too short.", "array");
        std::ranges::copy(queue, array.begin() + index);
    }

    /// It takes no lock; a caller that shares it locks SyncRoot itself.
    bool IsSynchronized() const { return false; }
    const QueueWrapper& SyncRoot() const { return *this; }

    auto begin() const { return queue.begin(); }
    auto end() const { return queue.end(); }

private:
    void RequireElement() const {
        if (queue.empty()) throw InvalidOperationException("Queue empty.");
    }

    std::deque<T> queue;
};

}  // namespace Quorvel
