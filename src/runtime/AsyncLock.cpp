/*
 * Implements a semaphore whose waiters are callbacks in a queue. A release offers its count to the
 * first waiter and goes on to the next if that one has timed out or been cancelled; with nobody
 * left, the count goes up. The state is an object of its own, shared with permits, so a permit can
 * outlive the semaphore.
 */
#include "runtime/AsyncLock.h"

#include <deque>
#include <mutex>

#include "runtime/PendingWait.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace Detail {

// Waiters queue only while the count is 0, and the count rises only when none are queued.
class SemaphoreState final : public Object {
public:
    /// Hands a count to a waiter; false when that has stopped waiting.
    using Grant = std::function<bool()>;

    SemaphoreState(int initialCount, int maxCount) : count(initialCount), limit(maxCount) {}

    int Count() {
        const std::lock_guard lock(mutex);
        return count;
    }

    bool TryTake() {
        const std::lock_guard lock(mutex);
        if (count == 0) return false;
        --count;
        return true;
    }

    void Enqueue(Grant grant) {
        {
            const std::lock_guard lock(mutex);
            if (count == 0) return waiters.push_back(std::move(grant));
            --count;
        }
        // Called outside the lock, because a grant may resume code that uses this semaphore again,
        // and the mutex is not recursive. A refused grant passes its count on.
        if (!grant()) ReleaseOne();
    }

    void ReleaseOne() {
        while (const Grant grant = TakeWaiterOrCountUp()) {
            if (grant()) return;
        }
    }

private:
    Grant TakeWaiterOrCountUp() {
        const std::lock_guard lock(mutex);
        if (waiters.empty()) {
            // Thrown before anything changes, so the count stays at its limit.
            if (count == limit) throw InvalidOperationException("The semaphore was released more often than taken.");
            ++count;
            return nullptr;
        }
        Grant first = std::move(waiters.front());
        waiters.pop_front();
        return first;
    }

    std::mutex mutex;
    int count;
    const int limit;
    std::deque<Grant> waiters;
};

}  // namespace Detail

AsyncSemaphore::Permit& AsyncSemaphore::Permit::operator=(Permit&& other) noexcept {
    Release();
    state = std::move(other.state);
    return *this;
}

void AsyncSemaphore::Permit::Release() {
    // Emptying the permit first makes a second Release, or the destructor after one, do nothing.
    if (const auto taken = std::move(state)) taken->ReleaseOne();
}

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount)
    : state(Make<Detail::SemaphoreState>(initialCount, maxCount)) {
    if (initialCount < 0 || initialCount > maxCount) throw ArgumentOutOfRangeException("initialCount");
}

Task<AsyncSemaphore::Permit> AsyncSemaphore::Acquire(CancellationToken token) {
    ThrowIfDisposed();
    const auto wait = Make<Detail::PendingWait<Detail::ValueState<Permit>>>();
    wait->CancelWith(token);
    // A plain pointer, since this closure may sit in the state's own queue, where a Ref would make
    // the state hold itself.
    state->Enqueue([wait, semaphore = state.Get()] {
        if (!wait->TryClaim()) return false;
        // The permit is made only once the claim is won. Made earlier, a losing one would give
        // back a count on its destruction, besides the one that false passes on.
        wait->value.emplace();
        wait->value->state = semaphore;
        wait->Publish();
        return true;
    });
    return Task<Permit>(wait);
}

AsyncSemaphore::Permit AsyncSemaphore::Acquire(TimeSpan timeout, CancellationToken token) {
    if (!WaitAsync(timeout, std::move(token)).Result()) throw TimeoutException("Waiting for a lock timed out.");
    Permit permit;
    permit.state = state;
    return permit;
}

void AsyncSemaphore::ThrowIfDisposed() const {
    if (disposed) throw ObjectDisposedException("The semaphore has been disposed.");
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken token) {
    return WaitAsync(TimeSpan(-1), std::move(token));
}

Task<bool> AsyncSemaphore::WaitAsync(TimeSpan timeout, CancellationToken token) {
    ThrowIfDisposed();
    const auto wait = Make<Detail::PendingWait<Detail::ValueState<bool>>>();
    const Task<bool> task(wait);
    wait->CancelWith(token);
    // After a timeout the entry stays queued until a release reaches it; TrySucceed then gives
    // false and the count moves on.
    state->Enqueue([wait] { return wait->TrySucceed(true); });
    if (timeout >= TimeSpan::Zero && !task.IsCompleted()) {
        TimerDelay(timeout).OnCompleted([wait] { wait->TrySucceed(false); });
    }
    return task;
}

bool AsyncSemaphore::TryWait() {
    ThrowIfDisposed();
    return state->TryTake();
}

void AsyncSemaphore::Release(int count) {
    ThrowIfDisposed();
    // A waiter that resumes may free the semaphore.
    const auto held = state;
    // Counts are given back one by one. With a count of 2 and a limit of 3, Release(2) reaches 3
    // and then throws, and the first release stands.
    for (int released = 0; released < count; ++released) held->ReleaseOne();
}

int AsyncSemaphore::CurrentCount() const {
    return state->Count();
}

}  // namespace Quorvel
