// Locks that are waited for without blocking a thread and may be held across waits. First come, first served.
// Safe on any thread.
#pragma once

#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

namespace Detail {
class SemaphoreState;
}

class AsyncSemaphore {
public:
    /// Gives its count back when it goes.
    class [[nodiscard]] Permit {
    public:
        Permit() = default;
        Permit(Permit&&) noexcept = default;
        Permit& operator=(Permit&& other) noexcept;
        ~Permit() { Release(); }

        void Release();
        explicit operator bool() const { return static_cast<bool>(state); }

    private:
        friend class AsyncSemaphore;
        Ref<Detail::SemaphoreState> state;
    };

    explicit AsyncSemaphore(int initialCount = 1, int maxCount = INT32_MAX);
    AsyncSemaphore(const AsyncSemaphore&) = delete;

    /// `const auto held = co_await semaphore.Acquire();` Prefer it to WaitAsync: no error can skip the release.
    Task<Permit> Acquire(CancellationToken token = {});

    /// Blocks, for ever if the timeout is negative, and throws TimeoutException when it runs out.
    Permit Acquire(TimeSpan timeout, CancellationToken token = {});

    /// Each of these takes a count that Release must give back.
    Task<> WaitAsync(CancellationToken token = {});
    /// False when the time ran out first.
    Task<bool> WaitAsync(TimeSpan timeout, CancellationToken token = {});
    bool TryWait();

    /// Waiters resume inside the call. Going over the maximum throws InvalidOperationException.
    void Release(int count = 1);
    int CurrentCount() const;
    /// Later waits and releases throw ObjectDisposedException. Permits may still be dropped.
    void Dispose() { disposed = true; }

private:
    void ThrowIfDisposed() const;

    Ref<Detail::SemaphoreState> state;
    std::atomic<bool> disposed{false};
};

/// Not re-entrant.
class AsyncLock {
public:
    using Guard = AsyncSemaphore::Permit;

    /// `const auto held = co_await lock.Lock();`
    Task<Guard> Lock(CancellationToken token = {}) { return semaphore.Acquire(std::move(token)); }
    /// The blocking form.
    Guard Lock(TimeSpan timeout, CancellationToken token = {}) { return semaphore.Acquire(timeout, std::move(token)); }
    void Dispose() { semaphore.Dispose(); }
    bool IsLocked() const { return semaphore.CurrentCount() == 0; }

private:
    AsyncSemaphore semaphore{1, 1};
};

}  // namespace Quorvel
