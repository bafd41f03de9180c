// What the runtime's waits, scheduler and tasks need of one another. Nothing else includes it.
#pragma once

#include <mutex>

#include "runtime/Scheduler.h"

/// A timer as the scheduler holds it while it is armed.
struct Quorvel::Timer::Entry final : Object, Recycler::Recycled {
    /// When it is due, then the order in which timers were armed.
    using Key = std::pair<TimeSpan, uint64_t>;

    explicit Entry(Job action) : callback(std::move(action)) {}
    void Change(TimeSpan dueIn, TimeSpan newPeriod = {});

    const Job callback;
    TimeSpan period;
    std::optional<Key> key;
    /// Raised by each change, so that a call that is already queued lapses.
    std::atomic<uint64_t> setting{0};
};

namespace Quorvel::Detail {

/// The state of a wait that something else will end. It ends as cancelled when its token is, or when its last waiter
/// is unwound.
template <class State = TaskState>
class PendingWait : public State {
public:
    void CancelWith(const CancellationToken& token) {
        if (!token.CanBeCanceled()) return;
        CancellationRegistration added = token.Register(Recycler::Callable([weak = Weak(this)] {
            if (const auto wait = weak.Lock()) wait->OnTokenCanceled();
        }));
        const std::lock_guard lock(mutex);
        if (this->Status() == TaskStatus::Running) registration = std::move(added);
    }

protected:
    virtual void OnTokenCanceled() { this->TryCancel(); }
    void OnAbandoned() override { this->TryCancel(); }
    void OnEnded() override {
        const std::lock_guard lock(mutex);
        registration.Dispose();
    }

private:
    std::mutex mutex;
    CancellationRegistration registration;
};

/// Runs the continuations that this thread put off to keep its stack shallow.
void RunDeferredContinuations();
/// Resumes every suspended task with ScopeClosed.
void UnwindAllTasks();
void DropFrameWaits();
/// Lets blocked threads look at their condition again.
void WakeBlockedThreads();

}  // namespace Quorvel::Detail
