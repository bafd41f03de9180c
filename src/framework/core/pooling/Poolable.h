// Objects that are reused instead of freed, and a small bounded pool that needs no registry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "runtime/Object.h"

namespace Quorvel {

class InstanceContext;

/// Flags. An object that waits in a pool is both Used and Queued.
enum class PoolableMode : int32_t { None = 0, Used = 1, Queued = 2 };

class IPoolable : public virtual IDisposable {
public:
    virtual PoolableMode Mode() const = 0;
    virtual void SetMode(PoolableMode mode) = 0;
    /// A measure of size, only for reports.
    virtual int32_t Capacity() const = 0;
    /// Returns the object to its empty state before reuse.
    virtual void Reset() = 0;
    /// Lets go of what the object holds, when it leaves its pool for good.
    virtual void Free() = 0;
};

namespace PoolableExtensions {
bool Has(const IPoolable& poolable, PoolableMode mode);
void Set(IPoolable& poolable, PoolableMode mode);
void Remove(IPoolable& poolable, PoolableMode mode);
}  // namespace PoolableExtensions

namespace Core {

/// Disposing it gives it back to the pool that the published registry keeps for its class.
class Poolable : public virtual IPoolable {
public:
    ~Poolable() override;

    PoolableMode Mode() const final { return mode; }
    void SetMode(PoolableMode value) final { mode = value; }
    int32_t Capacity() const override { return 0; }
    virtual void SetCapacity(int32_t capacity);
    void Free() override {}
    void Dispose() override;

private:
    friend class Quorvel::InstanceContext;

    PoolableMode mode = PoolableMode::None;
    /// Told when the object is freed without having been given back.
    Weak<InstanceContext> countedBy;
};

}  // namespace Core

/// Keeps given-back objects, oldest first, and disposes those it does not keep. Safe on any thread.
template <class T>
class SimpleObjectPool {
public:
    /// `returnFunc` says whether an object may be kept. The default bound is twice the number of processors.
    SimpleObjectPool(std::function<Ref<T>()> createFunc, std::function<bool(T&)> returnFunc,
                     std::optional<size_t> maximumRetained = {})
        : createFunc(std::move(createFunc)),
          returnFunc(std::move(returnFunc)),
          maximumRetained(maximumRetained.value_or(2 * std::max(1u, std::thread::hardware_concurrency()))) {}

    Ref<T> Get() {
        Ref<T> kept = TakeOldest();
        return kept ? kept : createFunc();
    }

    void Return(const Ref<T>& item) {
        if (!returnFunc(*item) || !TryKeep(item)) Discard(item);
    }

    void Dispose() {
        while (const Ref<T> item = TakeOldest()) Discard(item);
    }

private:
    static void Discard(const Ref<T>& item) {
        if (const auto disposable = As<IDisposable>(item)) disposable->Dispose();
    }

    Ref<T> TakeOldest() {
        const std::lock_guard lock(mutex);
        if (items.empty()) return nullptr;
        Ref<T> oldest = std::move(items.front());
        items.pop_front();
        return oldest;
    }

    bool TryKeep(const Ref<T>& item) {
        const std::lock_guard lock(mutex);
        if (items.size() >= maximumRetained) return false;
        items.push_back(item);
        return true;
    }

    const std::function<Ref<T>()> createFunc;
    const std::function<bool(T&)> returnFunc;
    const size_t maximumRetained;
    std::mutex mutex;
    std::deque<Ref<T>> items;
};

}  // namespace Quorvel
