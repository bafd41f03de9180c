// Limits, named semaphores and values behind a reader-writer lock. Each is held by a guard and none is re-entrant.
// AsyncLock and AsyncSemaphore, on which the first two rest, are the runtime's.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/collections/SyncTable.h"
#include "framework/core/CmdResult.h"
#include "framework/core/InstanceProvider.h"
#include "runtime/AsyncLock.h"
#include "runtime/Enum.h"

namespace Quorvel {

QUORVEL_EXCEPTION(SynchronizationLockException, Exception, "The lock could not be acquired.");

/// One unit taken from a semaphore, given back once when it goes or is released.
using SemaphoreAutoRelease = AsyncSemaphore::Permit;

namespace SemaphoreSlimExtensions {

/// Completes with the unit once it is taken; a cancelled wait takes none.
inline Task<SemaphoreAutoRelease> UsingWaitAsync(AsyncSemaphore& semaphore, CancellationToken cancelToken = {}) {
    return semaphore.Acquire(std::move(cancelToken));
}
/// Blocks at most `timeout` (minus one millisecond for no limit) and throws TimeoutException when it runs out.
inline SemaphoreAutoRelease UsingWait(AsyncSemaphore& semaphore, TimeSpan timeout, CancellationToken cancelToken = {}) {
    return semaphore.Acquire(timeout, std::move(cancelToken));
}

}  // namespace SemaphoreSlimExtensions

/// Lets at most so many holders in at once.
class AsyncThreadLimit {
public:
    explicit AsyncThreadLimit(int maximumThreads);

    Task<SemaphoreAutoRelease> Limit(CancellationToken ct = {}) {
        return SemaphoreSlimExtensions::UsingWaitAsync(semaphore, std::move(ct));
    }
    void Dispose() { semaphore.Dispose(); }

private:
    AsyncSemaphore semaphore;
};

class ISemaphore : public virtual Object {
public:
    virtual Task<> WaitAsync() = 0;
    virtual void Release() = 0;
};

class Semaphore final : public ISemaphore, public virtual IDisposable {
public:
    Semaphore(int initialCount, int maxCount) : semaphore(initialCount, maxCount) {}

    Task<> WaitAsync() override { return semaphore.WaitAsync(); }
    void Release() override { semaphore.Release(); }
    void Dispose() override { semaphore.Dispose(); }

private:
    AsyncSemaphore semaphore;
};

class SemaphoreManager : public Singleton<SemaphoreManager>, public virtual IDisposable {
public:
    /// The counts matter only to the call that creates it. Keys are case-sensitive.
    Ref<ISemaphore> GetOrCreate(const std::string& key, int initialCount, int maxCount);
    /// Disposes the semaphores, which stay under their keys.
    void Dispose() override;

private:
    OrdinalSyncTable<Ref<Semaphore>> semaphores;
};

enum class LockWait : int32_t { TimedOut };
ENUM_NAMES(LockWait, TimedOut);

/// The timeout of a wait with no limit.
inline constexpr TimeSpan InfiniteTimeout = TimeSpan::FromMilliseconds(-1);

/// Many readers or one writer; a waiting writer holds back new readers. A thread that asks again while it holds the
/// lock gets InvalidOperationException. It must be left on the thread that entered it.
class ReaderWriterLock {
public:
    bool TryEnterRead(TimeSpan timeout);
    bool TryEnterWrite(TimeSpan timeout);
    void Exit();

private:
    void RefuseRecursion() const;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread::id> holders;
    bool isWriting = false;
    int waitingWriters = 0;
};

/// Reaches a value while it holds that value's lock. T is const for a reader.
template <class T>
class [[nodiscard]] MutexGuard {
public:
    MutexGuard(ReaderWriterLock& entered, T& guarded) : lock(&entered), value(&guarded) {}
    /// Also views the value as one of its bases.
    template <class Derived>
    MutexGuard(MutexGuard<Derived>&& other) noexcept : lock(std::exchange(other.lock, nullptr)), value(other.value) {}
    MutexGuard(MutexGuard&& other) noexcept : lock(std::exchange(other.lock, nullptr)), value(other.value) {}
    ~MutexGuard() {
        if (lock) lock->Exit();
    }

    T& Value() const { return *value; }
    T* operator->() const { return value; }

private:
    template <class>
    friend class MutexGuard;

    ReaderWriterLock* lock;
    T* value;
};

ResultError<LockWait> LockTimedOut(TimeSpan timeout);

/// A value that can be reached only through its lock.
template <class T>
class Mutex {
public:
    using MutexReadGuard = MutexGuard<const T>;
    using MutexWriteGuard = MutexGuard<T>;

    explicit Mutex(T initial = {}) : val(std::move(initial)) {}

    MutexReadGuard Read() const { return *Read(InfiniteTimeout); }
    MutexWriteGuard Write() { return *Write(InfiniteTimeout); }

    // None when the time ran out.
    std::optional<MutexReadGuard> Read(TimeSpan timeout) const {
        if (!lock.TryEnterRead(timeout)) return std::nullopt;
        return MutexReadGuard(lock, val);
    }
    std::optional<MutexWriteGuard> Write(TimeSpan timeout) {
        if (!lock.TryEnterWrite(timeout)) return std::nullopt;
        return MutexWriteGuard(lock, val);
    }

    T ReadVal() const { return Read().Value(); }
    CmdResult<T, LockWait> ReadVal(TimeSpan timeout) const {
        if (const auto guard = Read(timeout)) return CmdResult<T, LockWait>::Unchecked(guard->Value());
        return LockTimedOut(timeout);
    }

    /// Stores the replacement and returns what was there.
    T Take(T replacement) { return std::exchange(Write().Value(), std::move(replacement)); }
    CmdResult<T, LockWait> Take(T replacement, TimeSpan timeout) {
        const auto guard = Write(timeout);
        if (!guard) return LockTimedOut(timeout);
        return CmdResult<T, LockWait>::Unchecked(std::exchange(guard->Value(), std::move(replacement)));
    }

private:
    T val;
    mutable ReaderWriterLock lock;
};

/// Passes every waiter while it is set.
class ManualResetEvent {
public:
    /// Sets the event when it goes.
    class [[nodiscard]] MreGuard {
    public:
        explicit MreGuard(ManualResetEvent& passed) : event(passed) {}
        MreGuard(const MreGuard&) = delete;
        ~MreGuard() { event.Set(); }

    private:
        ManualResetEvent& event;
    };

    explicit ManualResetEvent(bool initiallySet = false) : isSet(initiallySet) {}

    void Set() { isSet = true; }
    void Reset() { isSet = false; }
    bool IsSet() const { return isSet; }
    /// Throws TimeoutException when the time runs out.
    MreGuard Wait(TimeSpan timeout);

private:
    std::atomic<bool> isSet;
};

}  // namespace Quorvel
