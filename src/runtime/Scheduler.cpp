/*
 * Runs queued jobs and timers and tells the time, all through one Executor that the public
 * functions forward to. Jobs wait in a main or a pool queue; timers wait in a map ordered by due
 * time and become pool jobs when due. In real time, worker threads empty the pool queue and one
 * more thread watches the timers. In a stepped run those threads stand back: RunSteppedWork does
 * both jobs on the calling thread, and the clock moves only in Advance and StepUntil. One mutex
 * guards the queues and timers, while the clock values are atomics.
 */
#include "runtime/Scheduler.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/Diagnostics.h"
#include "runtime/Entropy.h"
#include "runtime/Files.h"
#include "runtime/PendingWait.h"

namespace Quorvel {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
using Lock = std::unique_lock<std::mutex>;
/// The queues keep their room from frame to frame through the recycler.
using JobQueue = std::deque<Job, Recycler::Allocator<Job>>;

/// The pool grows on demand, since its jobs block on files and on one another.
constexpr int MaxWorkers = 32;
/// Conditions that no task or job announces are still noticed this soon.
constexpr auto BlockedPollInterval = std::chrono::milliseconds(1);
/// A stepped wait that has skipped this much time, and then idled in real time for threads of its own, is stuck.
constexpr TimeSpan LongestSteppedWait = TimeSpan::FromHours(1);
constexpr TimeSpan LongestSteppedIdle = TimeSpan::FromSeconds(3);

TimeSpan RealElapsed() {
    static const auto start = std::chrono::steady_clock::now();
    return TimeSpan(std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - start).count());
}

DateTime RealUtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpoch.AddTicks(std::chrono::duration_cast<Ticks>(sinceEpoch).count());
}

// Compares before adding, so that the sum itself cannot overflow. `time` must not be negative, or
// the subtraction would pass the maximum.
TimeSpan SaturatingSum(TimeSpan time, TimeSpan duration) {
    return duration > TimeSpan::MaxValue - time ? TimeSpan::MaxValue : time + duration;
}

/// The queues, the clock and the timers. Jobs are run and freed only while its lock is not held.
class Executor {
public:
    /// Never destroyed: its threads live as long as the process.
    static Executor& Instance() {
        static auto* instance = new Executor;
        return *instance;
    }

    bool IsStepped() const { return stepped; }
    TimeSpan Elapsed() const { return stepped ? TimeSpan(steppedTicks) : RealElapsed(); }
    DateTime UtcNow() const { return UnshiftedUtcNow().AddTicks(calendarShift); }
    // Keeping the difference, not the date, lets the calendar run on from the new setting.
    void SetUtcNow(DateTime now) { calendarShift = (now - UnshiftedUtcNow()).Ticks(); }
    TimeSpan BootElapsed() const { return stepped ? TimeSpan(steppedTicks + asleepTicks) : RealElapsed(); }

    void PassAsleep(TimeSpan duration) {
        if (!stepped) throw InvalidOperationException("Only a stepped run's device can be put to sleep.");
        if (duration < TimeSpan::Zero) throw ArgumentOutOfRangeException("duration", "A sleep cannot be negative.");
        asleepTicks += duration.Ticks();
        calendarShift += duration.Ticks();
    }

    void PostToMain(Job job) {
        const Lock lock(mutex);
        mainJobs.push_back(std::move(job));
        // Wakes every waiter, as threads that cannot run main jobs wait on `activity` too.
        activity.notify_all();
    }

    void PostToPool(Job job) {
        const Lock lock(mutex);
        QueuePoolJob(std::move(job));
    }

    /// Whether anything ran. A job may pump in turn, and the order still holds.
    bool Pump() {
        bool ran = stepped && RunSteppedWork();
        Lock lock(mutex);
        // The end is a count of jobs ever taken, so it holds through nested pumps. With 10 taken
        // and 3 queued it is 13; if the first job posts a fourth and pumps, the inner call goes on
        // to 14 and this loop stops.
        for (const uint64_t end = mainJobsTaken + mainJobs.size(); mainJobsTaken < end; ran = true) {
            ++mainJobsTaken;
            RunFirst(mainJobs, lock);
        }
        return ran;
    }

    void DrainPool() {
        if (stepped) {
            RunSteppedWork();
            return;
        }
        BlockUntil(
            [this] {
                const Lock lock(mutex);
                // A worker that has been started but has no job yet counts as idle; its job is
                // then still in the queue, so the pool does not look drained.
                return poolJobs.empty() && idleWorkers == workers;
            },
            TimeSpan(-1));
    }

    bool BlockUntil(const std::function<bool()>& done, TimeSpan timeout) {
        const bool onMain = MainThread::IsCurrent();
        if (stepped && onMain) return StepUntil(done, timeout);
        const TimeSpan start = RealElapsed();
        while (true) {
            Detail::RunDeferredContinuations();
            // Tested with the lock not held, since DrainPool's condition takes it, and before the
            // time-out, so that a zero timeout still gets one test.
            if (done()) return true;
            if (timeout >= TimeSpan::Zero && RealElapsed() - start >= timeout) return false;
            if (!onMain || !Pump()) Idle();
        }
    }

    void WakeBlocked() {
        // Reads the count without the lock. A thread that starts waiting just after is missed, but
        // Idle ends by itself within BlockedPollInterval.
        if (blockedThreads > 0) activity.notify_all();
    }

    void Advance(TimeSpan duration) {
        if (!stepped) throw InvalidOperationException("Only a stepped clock can be advanced.");
        // Goes from one due time to the next. Advancing 10 s from zero with a timer due every 4 s
        // stops at 4 and 8, where it fires, and then at 10.
        const TimeSpan end = Elapsed() + duration;
        do {
            RunSteppedWork();
            // A job may itself have advanced the clock, or a timer may be overdue; the max keeps
            // time from going back.
            steppedTicks = std::max(Elapsed(), std::min(end, NextDue())).Ticks();
        } while (NextDue() <= end || Elapsed() < end);
    }

    void ChangeTimer(Timer::Entry& entry, TimeSpan dueIn, TimeSpan period) {
        const Lock lock(mutex);
        // Makes a callback already queued under the earlier setting skip its call, even when this
        // change only disarms.
        ++entry.setting;
        if (entry.key) timers.erase(*std::exchange(entry.key, std::nullopt));
        if (dueIn < TimeSpan::Zero) return;
        entry.period = period;
        Arm(entry, SaturatingSum(Elapsed(), dueIn));
    }

    void DropQueuedWork() {
        // Declared before the lock, so destroyed after it is released: freeing a job or an entry
        // may destroy a Timer, whose destructor takes the same mutex.
        decltype(timers) droppedTimers;
        JobQueue droppedMain;
        JobQueue droppedPool;
        const Lock lock(mutex);
        for (const auto& [key, entry] : timers) entry->key.reset();
        // Dropped jobs count as taken, so that a Pump under way still ends at the right place.
        mainJobsTaken += mainJobs.size();
        droppedTimers.swap(timers);
        droppedMain.swap(mainJobs);
        // In real time the pool's queue is left alone; CancelAllPendingWork drains it instead.
        if (stepped) droppedPool.swap(poolJobs);
    }

    /// Timers keep the time they have left.
    void SetStepped(bool value) {
        const Lock lock(mutex);
        const TimeSpan before = Elapsed();
        steppedTicks = 0;
        calendarShift = 0;
        asleepTicks = 0;
        stepped = value;
        // The time left is carried over to the new clock: a timer due at 50 s, seen at 47 s, comes
        // due 3 s after the stepped clock's zero. The old map is taken out first, because Arm
        // fills `timers` again.
        for (const auto& [key, entry] : std::exchange(timers, {})) {
            Arm(*entry, SaturatingSum(Elapsed(), key.first - before));
        }
    }

private:
    DateTime UnshiftedUtcNow() const { return stepped ? DateTime::UnixEpoch.AddTicks(steppedTicks) : RealUtcNow(); }

    // Entered and left with the lock held. The job leaves the queue before the lock is released,
    // so a nested pump or another worker takes the next one. It is cleared before locking again,
    // as what it captured may take the lock when destroyed.
    static void RunFirst(JobQueue& jobs, Lock& lock) {
        Job job = std::move(jobs.front());
        jobs.pop_front();
        lock.unlock();
        Diagnostics::RunGuarded(job, "A queued job failed");
        job = nullptr;
        lock.lock();
    }

    // Needs the lock held.
    void QueuePoolJob(Job job) {
        poolJobs.push_back(std::move(job));
        if (stepped) return;
        // Idle workers may already be meant for earlier jobs, so they are compared with the whole
        // queue: with two idle, a third queued job starts a worker. At MaxWorkers, jobs wait their
        // turn.
        if (std::ssize(poolJobs) > idleWorkers && workers < MaxWorkers) {
            std::thread(&Executor::Work, this).detach();
            ++workers;
            ++idleWorkers;
        }
        poolWork.notify_one();
    }

    void Work() {
        Lock lock(mutex);
        while (true) {
            poolWork.wait(lock, [this] { return !stepped && !poolJobs.empty(); });
            // Lowered under the same hold of the lock that takes the job off the queue, so
            // DrainPool cannot miss a job between the two.
            --idleWorkers;
            RunFirst(poolJobs, lock);
            ++idleWorkers;
        }
    }

    // Needs the lock held and the entry not in `timers`. The serial number in the key makes timers
    // due at the same tick fire in the order they were armed.
    void Arm(Timer::Entry& entry, TimeSpan due) {
        entry.key = Timer::Entry::Key(due, ++timersArmed);
        timers.emplace(*entry.key, &entry);
        if (stepped) return;
        if (!std::exchange(hasTimerThread, true)) std::thread(&Executor::KeepTime, this).detach();
        // The new timer may be due before the one the thread is sleeping for.
        timersChanged.notify_one();
    }

    void KeepTime() {
        constexpr TimeSpan LongestSleep = TimeSpan::FromHours(1);
        Lock lock(mutex);
        while (true) {
            if (!stepped) QueueDueTimers();
            // An early wake only goes round again, so the cap costs little, and it keeps a far-off
            // due time out of the sum that wait_for makes.
            const TimeSpan sleep = stepped || timers.empty() ? LongestSleep : timers.begin()->first.first - Elapsed();
            timersChanged.wait_for(lock, Ticks(std::min(sleep, LongestSleep).Ticks()));
        }
    }

    void QueueDueTimers() {
        const TimeSpan now = Elapsed();
        while (!timers.empty() && timers.begin()->first.first <= now) {
            Ref<Timer::Entry> entry = std::move(timers.extract(timers.begin()).mapped());
            entry->key.reset();
            // Counted from now, not from the missed due time, so a late wake brings no burst: a 1
            // s timer noticed at 5.2 s is next due at 6.2 s.
            if (entry->period > TimeSpan::Zero) Arm(*entry, SaturatingSum(now, entry->period));
            // The job keeps the entry alive even if its Timer is destroyed. Captures are
            // initialised in order, so `setting` is read before `entry` is moved from.
            QueuePoolJob(Recycler::Callable([setting = entry->setting.load(), entry = std::move(entry)] {
                if (entry->setting == setting) entry->callback();
            }));
        }
    }

    TimeSpan NextDue() {
        const Lock lock(mutex);
        return timers.empty() ? TimeSpan::MaxValue : timers.begin()->first.first;
    }

    bool RunSteppedWork() {
        bool ran = false;
        Lock lock(mutex);
        // Due timers are looked for again after each job, as it may have armed one due at once or
        // moved the clock. Unlike the main queue in Pump, jobs posted meanwhile run too.
        for (QueueDueTimers(); !poolJobs.empty(); QueueDueTimers()) {
            RunFirst(poolJobs, lock);
            ran = true;
        }
        return ran;
    }

    bool StepUntil(const std::function<bool()>& done, TimeSpan timeout) {
        const bool isTimed = timeout >= TimeSpan::Zero;
        // With a timeout of 5 s and one timer due in 2 s, an idle wait jumps to 2 s, runs the
        // timer, then jumps to 5 s and gives up. Without a timeout, the deadline only limits how
        // far the clock may skip.
        const TimeSpan deadline = SaturatingSum(Elapsed(), isTimed ? timeout : LongestSteppedWait);
        TimeSpan idleSince = RealElapsed();
        while (true) {
            Detail::RunDeferredContinuations();
            if (done()) return true;
            if (Pump()) {
                idleSince = RealElapsed();
            } else if (const TimeSpan due = NextDue(); due <= deadline) {
                steppedTicks = std::max(due, Elapsed()).Ticks();
            } else if (isTimed) {
                steppedTicks = std::max(deadline, Elapsed()).Ticks();
                return false;
            } else if (RealElapsed() - idleSince > LongestSteppedIdle) {
                throw InvalidOperationException(
                    "The main thread is blocked on something that no job or timer will end.");
            } else {
                // Other threads may still end the wait, so they get some real time before it
                // counts as stuck.
                Idle();
            }
        }
    }

    void Idle() {
        Lock lock(mutex);
        ++blockedThreads;
        activity.wait_for(lock, BlockedPollInterval);
        --blockedThreads;
    }

    std::mutex mutex;

    JobQueue mainJobs;
    // Jobs that have left the main queue, whether run or dropped.
    uint64_t mainJobsTaken = 0;
    std::condition_variable activity;
    std::atomic<int> blockedThreads{0};

    JobQueue poolJobs;
    std::condition_variable poolWork;
    int workers = 0;
    int idleWorkers = 0;

    std::map<Timer::Entry::Key, Ref<Timer::Entry>, std::less<>,
             Recycler::Allocator<std::pair<const Timer::Entry::Key, Ref<Timer::Entry>>>>
        timers;
    std::condition_variable timersChanged;
    uint64_t timersArmed = 0;
    bool hasTimerThread = false;

    // Atomic because the clock is read without the mutex, also by code that already holds it and
    // could not lock it again.
    std::atomic<bool> stepped{false};
    std::atomic<int64_t> steppedTicks{0};
    std::atomic<int64_t> calendarShift{0};
    std::atomic<int64_t> asleepTicks{0};
};

}  // namespace

bool MainThread::IsCurrent() {
    // On Linux the first thread's id equals the process id. The answer is kept per thread to save
    // the system calls.
    thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

void MainThread::Post(Job job) {
    Executor::Instance().PostToMain(std::move(job));
}

bool MainThread::Pump() {
    return Executor::Instance().Pump();
}

bool MainThread::BlockUntil(const std::function<bool()>& done, TimeSpan timeout) {
    return Executor::Instance().BlockUntil(done, timeout);
}

void Detail::WakeBlockedThreads() {
    Executor::Instance().WakeBlocked();
}

void ThreadPool::Post(Job job) {
    Executor::Instance().PostToPool(std::move(job));
}

void ThreadPool::Drain() {
    Executor::Instance().DrainPool();
}

TimeSpan Clock::Elapsed() {
    return Executor::Instance().Elapsed();
}

DateTime Clock::UtcNow() {
    return Executor::Instance().UtcNow();
}

DateTime DateTime::UtcNow() {
    return Clock::UtcNow();
}

void Clock::SetUtcNow(DateTime now) {
    Executor::Instance().SetUtcNow(now);
}

TimeSpan Clock::BootElapsed() {
    return Executor::Instance().BootElapsed();
}

void Clock::PassAsleep(TimeSpan duration) {
    Executor::Instance().PassAsleep(duration);
}

bool Clock::IsStepped() {
    return Executor::Instance().IsStepped();
}

void Clock::Advance(TimeSpan duration) {
    Executor::Instance().Advance(duration);
}

void Clock::Sleep(TimeSpan duration) {
    // Elsewhere the thread really sleeps, since only the main thread moves the stepped clock here.
    if (IsStepped() && MainThread::IsCurrent()) {
        Advance(duration);
    } else {
        std::this_thread::sleep_for(Ticks(duration.Ticks()));
    }
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    if (!startedAt) startedAt = Clock::Elapsed();
}

void Stopwatch::Stop() {
    // Elapsed already includes the earlier bank: 2 s banked and a run from 10 s to 13 s make 5 s.
    // It must be read before the start is cleared.
    banked = Elapsed();
    startedAt.reset();
}

TimeSpan Stopwatch::Elapsed() const {
    // The clock starts again from zero with a stepped run.
    return startedAt ? banked + std::max(TimeSpan::Zero, Clock::Elapsed() - *startedAt) : banked;
}

Timer::Timer(Job callback) : entry(Make<Entry>(std::move(callback))) {}

Timer::~Timer() {
    Stop();
}

void Timer::Change(TimeSpan dueIn, TimeSpan period) {
    entry->Change(dueIn, period);
}

void Timer::Entry::Change(TimeSpan dueIn, TimeSpan newPeriod) {
    Executor::Instance().ChangeTimer(*this, dueIn, newPeriod);
}

void CancelAllPendingWork() {
    Files::Flush();
    Detail::UnwindAllTasks();
    Executor::Instance().DropQueuedWork();
    if (!Clock::IsStepped()) {
        // The jobs that were running may have suspended tasks or armed timers of their own.
        ThreadPool::Drain();
        Detail::UnwindAllTasks();
    }
    Detail::DropFrameWaits();
    // Catches what the unwinding and the drain queued after the first drop.
    Executor::Instance().DropQueuedWork();
}

SteppedRun::SteppedRun(uint64_t seed, DateTime start) : isOutermost(!Clock::IsStepped()) {
    if (isOutermost) {
        // Workers take no jobs once the run is stepped, so real-time jobs finish first.
        ThreadPool::Drain();
        Executor::Instance().SetStepped(true);
    }
    // Comes after SetStepped, which clears the calendar's shift.
    Clock::SetUtcNow(start);
    Entropy::Seed(seed);
    DateTime::OverrideLocalOffset(TimeSpan::Zero);
}

SteppedRun::~SteppedRun() {
    if (!isOutermost) return;
    // Done while still stepped, so that queued pool jobs are dropped and not left for the workers.
    CancelAllPendingWork();
    Executor::Instance().SetStepped(false);
    Entropy::Seed(std::nullopt);
    DateTime::OverrideLocalOffset(std::nullopt);
}

DateTime SteppedRun::DefaultStart() {
    return DateTime::FromUnixSeconds(1'736'164'800);
}

}  // namespace Quorvel
