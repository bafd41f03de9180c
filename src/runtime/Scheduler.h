// Where and when work runs: the main-thread queue, the pool, the clock and timers. In a stepped run there is only the
// main thread: pool jobs and timers run there in order whenever it is pumped, and time moves only when told to.
#pragma once

#include <functional>

#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Quorvel {

/// An error that leaves a job is reported, and the next job runs.
using Job = std::function<void()>;

/// The thread that started the process.
namespace MainThread {

bool IsCurrent();
/// First in, first out, and never inside this call.
void Post(Job job);
/// Runs the jobs posted before this call; in a stepped run also the pool jobs and due timers. Once a frame. Whether
/// anything ran.
bool Pump();
/// Blocks until `done` holds, pumping meanwhile if this is the main thread; false when a non-negative timeout ran out.
/// A stepped run skips ahead to its next timer when idle, and throws if nothing is left that could end the wait.
bool BlockUntil(const std::function<bool()>& done, TimeSpan timeout = TimeSpan(-1));

}  // namespace MainThread

namespace ThreadPool {

void Post(Job job);
/// Blocks until no job is queued or running.
void Drain();

/// Runs `function` on the pool. If it returns a task, the result is that task's.
template <class Function>
auto Run(Function function) {
    using Result = decltype(function());
    using Returned = std::conditional_t<IsTask<Result>, Result, Task<Result>>;
    return [](Function work) -> Returned {
        co_await SwitchToThreadPool();
        if constexpr (IsTask<Result>) {
            co_return co_await work();
        } else {
            co_return work();
        }
    }(std::move(function));
}

}  // namespace ThreadPool

namespace Clock {

/// Time since the process or the stepped run began; it never goes back.
TimeSpan Elapsed();
/// What DateTime::UtcNow answers.
DateTime UtcNow();
/// Moves the calendar, as a player changing the device's date would. Elapsed time and timers are not affected.
void SetUtcNow(DateTime now);
/// Time since the device started, as its boot clock counts it: in a stepped run the elapsed time and whatever
/// PassAsleep added. It never goes back.
TimeSpan BootElapsed();
/// Lets a stepped run's device sleep that long: the calendar and the boot clock move on, as they do on a phone put
/// away, so the game's server-synchronised clock does too; the frame clock, stopwatches and timers do not.
void PassAsleep(TimeSpan duration);

bool IsStepped();
/// Moves a stepped clock on, running each timer at its own time and the pool jobs it leads to.
void Advance(TimeSpan duration);
/// Blocks for that much clock time.
void Sleep(TimeSpan duration);

}  // namespace Clock

class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return startedAt.has_value(); }
    TimeSpan Elapsed() const;
    int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

private:
    TimeSpan banked;
    std::optional<TimeSpan> startedAt;
};

/// Posts its callback to the pool when due. Destroying it disarms it, but does not wait for a call under way.
class Timer {
public:
    explicit Timer(Job callback);
    Timer(const Timer&) = delete;
    ~Timer();

    /// Arms it, in place of any earlier setting. A negative `dueIn` disarms; a positive `period` repeats.
    void Change(TimeSpan dueIn, TimeSpan period = {});
    void Stop() { Change(TimeSpan(-1)); }

    struct Entry;

private:
    Ref<Entry> entry;
};

/// Unwinds every suspended task, as if its scope had closed, and drops the queued jobs, frame waits and timers.
/// Queued saves are written first. For the end of the process or of a test; on the main thread.
void CancelAllPendingWork();

/// Makes the process stepped, seeded and local to UTC while it lives, and ends with CancelAllPendingWork. One made
/// inside another restarts the calendar and the seed, and leaves the rest to the outer.
class SteppedRun {
public:
    explicit SteppedRun(uint64_t seed = 1, DateTime start = DefaultStart());
    SteppedRun(const SteppedRun&) = delete;
    ~SteppedRun();

    /// Noon UTC on Monday 6 January 2025.
    static DateTime DefaultStart();

private:
    bool isOutermost;
};

}  // namespace Quorvel
