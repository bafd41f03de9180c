/*
 * Implements a thread limit, a table of named semaphores, a reader-writer lock and an event wait.
 * The lock keeps its holders' thread ids and a count of waiting writers under one mutex. Those who
 * cannot enter sleep on one condition variable, and Exit or a writer that gives up wakes them all
 * to test again.
 */
#include "framework/threading/Locks.h"

#include <algorithm>
#include <chrono>

#include "framework/core/TimeExtensions.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

int PositiveLimit(int maximumThreads) {
    if (maximumThreads <= 0) throw ArgumentOutOfRangeException("maximumThreads", "Must be non-zero positive number");
    return maximumThreads;
}

/// -1 for no limit.
int TimeoutMilliseconds(TimeSpan timeout) {
    const int milliseconds = TimeSpanExtensions::ToMillisecondsSafe(timeout);
    if (milliseconds < -1) throw ArgumentOutOfRangeException("timeout");
    return milliseconds;
}

template <class Condition>
bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, int milliseconds, Condition done) {
    // The condition is tested before any sleep, so a timeout of 0 is a plain try.
    if (milliseconds >= 0) return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    changed.wait(lock, done);
    return true;
}

}  // namespace

AsyncThreadLimit::AsyncThreadLimit(int maximumThreads) : semaphore(PositiveLimit(maximumThreads), maximumThreads) {}

Ref<ISemaphore> SemaphoreManager::GetOrCreate(const std::string& key, int initialCount, int maxCount) {
    // Held over lookup and creation, so that two first calls for one key share one semaphore.
    const auto lock = semaphores.Lock();
    return semaphores.GetValue(key, [&](const std::string&) { return Make<Semaphore>(initialCount, maxCount); });
}

void SemaphoreManager::Dispose() {
    for (const auto& semaphore : semaphores.Values()) semaphore->Dispose();
}

bool ReaderWriterLock::TryEnterRead(TimeSpan timeout) {
    std::unique_lock lock(mutex);
    RefuseRecursion();
    if (!WaitFor(changed, lock, TimeoutMilliseconds(timeout), [this] { return !isWriting && waitingWriters == 0; })) {
        return false;
    }
    holders.push_back(std::this_thread::get_id());
    return true;
}

bool ReaderWriterLock::TryEnterWrite(TimeSpan timeout) {
    // Checked before waitingWriters is raised: a throw after that would leave the count up and
    // shut out new readers for good.
    const int milliseconds = TimeoutMilliseconds(timeout);
    std::unique_lock lock(mutex);
    RefuseRecursion();
    ++waitingWriters;
    // A writer is listed in holders too, so an empty list means neither readers nor a writer.
    const bool entered = WaitFor(changed, lock, milliseconds, [this] { return holders.empty(); });
    --waitingWriters;
    if (!entered) {
        // Readers held back only by this writer must test again now that the count has dropped.
        changed.notify_all();
        return false;
    }
    isWriting = true;
    holders.push_back(std::this_thread::get_id());
    return true;
}

void ReaderWriterLock::Exit() {
    const std::lock_guard lock(mutex);
    std::erase(holders, std::this_thread::get_id());
    // Already false when a reader leaves, as no writer is in while a reader holds the lock.
    isWriting = false;
    changed.notify_all();
}

void ReaderWriterLock::RefuseRecursion() const {
    if (std::ranges::count(holders, std::this_thread::get_id()) > 0) {
        throw InvalidOperationException("Recursive lock acquisitions are not allowed.");
    }
}

ResultError<LockWait> LockTimedOut(TimeSpan timeout) {
    return {LockWait::TimedOut, Format("Waiting for lock timed out after {0}ms!", timeout.TotalMilliseconds())};
}

ManualResetEvent::MreGuard ManualResetEvent::Wait(TimeSpan timeout) {
    if (!MainThread::BlockUntil([this] { return IsSet(); }, TimeSpan::FromMilliseconds(TimeoutMilliseconds(timeout)))) {
        throw TimeoutException(Format("Waiting for lock timed out after {0} sec", timeout.TotalSeconds()));
    }
    return MreGuard(*this);
}

}  // namespace Quorvel
