/*
 * Checks tasks and what they are built on: scopes, cancellation, frame waits, timers, locks and
 * the main queue. Most tests use the Tasks fixture, whose stepped run lets them move the clock and
 * the frames by hand, so exact times and counts can be expected. Minion supplies member coroutines
 * bound to its scope and counts how each one was left. The Threads tests at the end have no
 * stepped run and use the thread pool, so they check only outcomes that hold under any timing.
 */
#include <gtest/gtest.h>

#include "runtime/AsyncLock.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"
#include "runtime/Random.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

TimeSpan Ms(int milliseconds) {
    return TimeSpan::FromMilliseconds(milliseconds);
}

struct Minion : Object {
    TaskScope* GetTaskScope() const override { return scope.Get(); }

    Task<int> Follow(Task<> order) {
        // Runs on every way out, including an unwinding that the catch below does not see.
        const Finally leave([this] { ++left; });
        try {
            co_await order;
        } catch (const std::exception&) {
            ++caught;
        }
        // Reads a member after the wait, so the object must still be alive when the coroutine
        // resumes.
        co_return health;
    }

    Task<> CloseThenWait() {
        // Closes the scope from inside one of its own coroutines. Even a wait on a completed task
        // must then unwind instead of going on.
        scope->Close();
        co_await CompletedTask();
        ADD_FAILURE();
    }

    Task<> Hold(AsyncLock* lock, Task<> until, CancellationToken token = {}) {
        // The lock is held until this local goes, so a failing order also gives it back.
        const auto held = co_await lock->Lock(token);
        ++entered;
        co_await until;
    }

    Ref<TaskScope> scope = Make<TaskScope>();
    int health = 5;
    int left = 0;
    int caught = 0;
    int entered = 0;
};

Task<int> PlusOne(Task<int> task) {
    co_return co_await task + 1;
}

class Tasks : public testing::Test {
protected:
    void TearDown() override {
        CancelAllPendingWork();
        EXPECT_EQ(Object::LiveObjectCount(), liveBefore);
    }

    // Gives 0 for a task that has already ended, and 1000 for one that did not end within the
    // limit.
    static int FramesUntilEnded(const Task<>& task, float timeScale = 1) {
        int frames = 0;
        for (; !task.IsCompleted() && frames < 1000; ++frames) FrameWaits::RunFrame(timeScale);
        return frames;
    }

    SteppedRun run;
    const int64_t liveBefore = Object::LiveObjectCount();
    Diagnostics::Capture log;
};

TEST_F(Tasks, AMemberCoroutineKeepsItsObjectUntilItEnds) {
    const TaskCompletionSource<> order;
    auto minion = Make<Minion>();
    const Weak<Minion> weak = minion;
    const Task<int> task = minion->Follow(order.GetTask());
    minion = nullptr;
    EXPECT_TRUE(weak);

    order.SetResult();
    // The task is still held, but the object is gone: only the running coroutine kept it alive.
    EXPECT_FALSE(weak);
    EXPECT_EQ(task.Result(), 5);
    EXPECT_FALSE(order.TrySetCanceled());
}

TEST_F(Tasks, LongChainsDoNotOverflowTheStack) {
    constexpr int Length = 100'000;
    const TaskCompletionSource<int> start;
    Task<int> chain = start.GetTask();
    // Each link waits on the one before. If resuming nested one call per link, the single
    // SetResult below would go 100,000 calls deep.
    for (int link = 0; link < Length; ++link) chain = PlusOne(chain);
    start.SetResult(0);
    ASSERT_TRUE(chain.IsCompleted());
    EXPECT_EQ(chain.Result(), Length);

    // The opposite case: each wait finds a finished task, and going on at once must not deepen the
    // stack either. The lambda captures nothing, as its closure is gone before a suspended
    // coroutine would resume.
    const Task<int> loop = []() -> Task<int> {
        int sum = 0;
        while (sum < Length) sum = co_await PlusOne(TaskFromResult(sum));
        co_return sum;
    }();
    EXPECT_TRUE(loop.IsCompletedSuccessfully());
}

TEST_F(Tasks, AClosedScopeUnwindsItsTasksPastCatchAllsAndStopsTheirPolling) {
    const auto minion = Make<Minion>();
    int polls = 0;
    // The condition is never true, so this wait is polled each frame until something stops it.
    const Task<int> inner = minion->Follow(WhenAll(WaitUntil([&] { return ++polls < 0; }), TimerDelayMs(5000)));
    const Task<int> outer = minion->Follow(inner);
    const auto outsider = Make<Minion>();
    const Task<int> outside = outsider->Follow(outer);
    FrameWaits::RunFrame();
    EXPECT_EQ(minion->scope->PendingWaitCount(), 2);

    EXPECT_TRUE(minion->CloseThenWait().IsCanceled());
    EXPECT_TRUE(inner.IsCanceled() && outer.IsCanceled());
    EXPECT_EQ(minion->left, 2);
    // Closing the scope passes the catch in Follow, while the outsider, whose scope is open,
    // catches an ordinary cancellation from the task it awaits.
    EXPECT_EQ(minion->caught, 0);
    EXPECT_EQ(outsider->caught, 1);
    FrameWaits::RunFrame();
    // Still one poll after a second frame, so closing the scope also ended the condition's
    // polling.
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Tasks, OnlyAFailureThatNobodySawIsLogged) {
    PlusOne(TaskFromException<int>(FormatException("dropped")));
    // A dropped cancellation is not a failure and leaves no entry, so the log holds just "dropped"
    // at the count below.
    PlusOne(CanceledTask<int>());
    const auto outcome = []() -> Task<Outcome<int>> {
        co_return co_await Try(TaskFromException<int>(FormatException("seen")));
    }();
    EXPECT_TRUE(outcome.Result().ErrorAs<FormatException>());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("dropped"));

    const Task<> kept = TaskFromException(FormatException("forgotten"));
    // Forget logs the failure while the task is still held, without waiting for the last copy to
    // go.
    kept.Forget();
    EXPECT_TRUE(log.Contains("forgotten"));
}

TEST_F(Tasks, WhenAllWaitsForAllAndFailsInListOrder) {
    const TaskCompletionSource<> slow;
    const Task<> all = WhenAll(CanceledTask(), slow.GetTask(), TaskFromException(FormatException()));
    EXPECT_FALSE(all.IsCompleted());
    slow.SetException(IOException());
    // The IOException came last in time but stands earlier in the list, so it is the one thrown.
    // The canceled task does not count among the two errors.
    EXPECT_THROW(all.Wait(), IOException);
    EXPECT_EQ(all.Errors().size(), 2u);

    EXPECT_TRUE(WhenAll(CanceledTask(), CompletedTask()).IsCanceled());
    EXPECT_EQ(WhenAll(std::vector{TaskFromResult(1), TaskFromResult(2)}).Result(), (std::vector{1, 2}));
}

TEST_F(Tasks, TheLosersOfWhenAnyRunOnWhileSomebodyHoldsThem) {
    int polls = 0;
    const Task<> held = ScaledDelayMs(100);
    // The answer is the index of the winner, the 10 ms timer. Waiting for it runs no frames, so
    // held still needs its full six: 100 ms at 60 frames a second.
    EXPECT_EQ(WhenAny(held, WaitUntil([&] { return ++polls < 0; }), TimerDelayMs(10)).Result(), 2);
    EXPECT_EQ(FramesUntilEnded(held), 6);
    EXPECT_TRUE(held.IsCompletedSuccessfully());
    // Nobody held the condition's task, so it was dropped before the first frame could poll it.
    EXPECT_EQ(polls, 0);
}

TEST_F(Tasks, FrameWaitsCountFramesAndScaledTime) {
    EXPECT_EQ(FramesUntilEnded(ScaledDelaySeconds(1)), 60);
    EXPECT_EQ(FramesUntilEnded(ScaledDelaySeconds(1), 2), 30);
    // At time scale 0 scaled time stands still and the frame limit is reached; the realtime delay
    // below still ends after 30 frames.
    EXPECT_EQ(FramesUntilEnded(ScaledDelaySeconds(1), 0), 1000);
    EXPECT_EQ(FramesUntilEnded(RealtimeDelayMs(500), 0), 30);
    EXPECT_EQ(FramesUntilEnded(WaitFrames(3)), 3);

    FrameWaits::BeginFrame(1, 1);
    // A delay begun within a frame does not end in that frame, even at zero length, whereas
    // AfterLateUpdate can still complete in it.
    const Task<> delay = ScaledDelayMs(0);
    const Task<> late = AfterLateUpdate();
    FrameWaits::Resume(FrameWaits::Phase::Update);
    FrameWaits::Resume(FrameWaits::Phase::AfterLateUpdate);
    EXPECT_FALSE(delay.IsCompleted());
    EXPECT_TRUE(late.IsCompleted());

    // An exception from the condition ends the task as failed and does not escape from RunFrame.
    const Task<> failing = WaitUntil([]() -> bool { throw FormatException(); });
    FrameWaits::RunFrame();
    EXPECT_TRUE(ErrorAs<FormatException>(failing.Error()));
}

TEST_F(Tasks, CancellationReachesLinkedSourcesAndEveryKindOfWait) {
    const CancellationTokenSource parent;
    // The linked source is a temporary, so its token must go on working without it. An empty token
    // among the parents is allowed.
    const CancellationToken token = CancellationTokenSource::Linked({parent.Token(), {}}).Token();
    const TaskCompletionSource<> never;
    const std::vector<Task<>> waits{NextFrame(token), TimerDelayMs(-1, token),
                                    WithCancellation(never.GetTask(), token)};
    // A disposed registration must not run when the token is canceled later.
    token.Register([] { ADD_FAILURE(); }).Dispose();

    parent.CancelAfter(100);
    Clock::Advance(Ms(99));
    EXPECT_FALSE(token.IsCancellationRequested());
    Clock::Advance(Ms(1));
    for (const Task<>& wait : waits) EXPECT_TRUE(wait.IsCanceled());
}

TEST_F(Tasks, ALockPassesOverWaitersThatLeft) {
    AsyncLock lock;
    const TaskCompletionSource<> release;
    const CancellationTokenSource impatient;
    const auto minion = Make<Minion>();
    const auto doomed = Make<Minion>();
    minion->Hold(&lock, release.GetTask());
    minion->Hold(&lock, {}, impatient.Token());
    doomed->Hold(&lock, {});
    // This waiter's order has already failed, so it enters, throws and frees the lock by
    // unwinding.
    minion->Hold(&lock, TaskFromException(FormatException()));
    impatient.Cancel();
    doomed->scope->Close();
    EXPECT_EQ(minion->entered, 1);

    // The lock skips the canceled waiter and the one whose scope closed, and goes to the last in
    // line; that makes two entries.
    release.SetResult();
    EXPECT_EQ(minion->entered, 2);
    EXPECT_FALSE(lock.IsLocked());

    AsyncSemaphore semaphore(0, 1);
    EXPECT_FALSE(semaphore.WaitAsync(Ms(10)).Result());
    // The timed-out waiter must not use up this release. The count reaches its limit of 1, so the
    // next release throws.
    semaphore.Release();
    EXPECT_THROW(semaphore.Release(), InvalidOperationException);
}

TEST_F(Tasks, ASteppedClockRunsTimersInOrderAtTheirOwnTime) {
    std::vector<std::string> calls;
    const DateTime start = DateTime::UtcNow();
    const auto note = [&](std::string name) -> Job {
        // The name is copied, but calls and start are captured by reference and must outlive the
        // timers.
        return [&, name] { calls.push_back(name + std::to_string((DateTime::UtcNow() - start).Milliseconds())); };
    };
    Timer repeating(note("r"));
    Timer once(note("o"));
    repeating.Change(Ms(10), Ms(20));
    once.Change(Ms(5));
    // Replaces the earlier setting, so nothing fires at 5. At 30 this timer runs before the
    // repeating one, which took up that time only when it fired at 10.
    once.Change(Ms(30));
    ThreadPool::Post(note("p"));
    Clock::Advance(Ms(55));
    EXPECT_EQ(calls, (std::vector<std::string>{"p0", "r10", "o30", "r30", "r50"}));
    EXPECT_FALSE(TimerDelayMs(1000).Wait(Ms(999)));
}

TEST_F(Tasks, TheMainQueueLeavesNewJobsForTheNextPumpAndSurvivesFailures) {
    std::string calls;
    MainThread::Post([&] {
        MainThread::Post([&] { calls += "c"; });
        // A job that throws is logged and does not stop the next one. The job it posted waits for
        // the second pump, which gives "b" and then "bc".
        throw FormatException();
    });
    MainThread::Post([&] { calls += "b"; });
    MainThread::Pump();
    EXPECT_EQ(calls, "b");
    MainThread::Pump();
    EXPECT_EQ(calls, "bc");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SteppedRun, RepeatsChanceForASeed) {
    const auto draw = [](uint64_t seed) {
        // Each draw has a run of its own, which ends before the next begins, so equal seeds must
        // give equal numbers from both the shared and a new generator.
        const SteppedRun run(seed);
        return std::pair(Random::Shared().Next(), Random().Next(-5, 1000));
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Threads, AWaitBegunOnTheMainThreadResumesThere) {
    const Task<> task = []() -> Task<> {
        co_await TimerDelayMs(2);
        EXPECT_TRUE(MainThread::IsCurrent());
        co_await SwitchToThreadPool();
        EXPECT_FALSE(MainThread::IsCurrent());
        co_await SwitchToMainThread();
        EXPECT_TRUE(MainThread::IsCurrent());
        EXPECT_FALSE(co_await ThreadPool::Run(MainThread::IsCurrent));
        EXPECT_TRUE(MainThread::IsCurrent());
    }();
    // The coroutine comes back to the main thread several times, so this wait has to run that
    // thread's jobs. The limit turns a hang into a failure.
    EXPECT_TRUE(task.Wait(Ms(10'000)));
}

Task<> Contend(AsyncLock* lock, int* total) {
    for (int round = 0; round < 200; ++round) {
        co_await SwitchToThreadPool();
        const CancellationTokenSource deadline;
        // Below round 100 the deadline is shorter than the delay, above it longer, so cancellation
        // and timer meet in both orders. Try keeps a cancellation from ending the worker.
        deadline.CancelAfter(TimeSpan(round));
        co_await Try(WhenAny(TimerDelay(TimeSpan(100), deadline.Token()), ThreadPool::Run([] {})));
        const auto held = co_await lock->Lock();
        // Reading, yielding and then writing would lose updates if two workers held the lock at
        // once; six workers with 200 rounds each must give exactly 1200.
        const int seen = *total;
        co_await Yield();
        *total = seen + 1;
    }
}

TEST(Threads, LocksTimersAndJoinsHoldUnderContention) {
    AsyncLock lock;
    int total = 0;
    std::vector<Task<>> workers;
    for (int worker = 0; worker < 6; ++worker) workers.push_back(Contend(&lock, &total));
    WhenAll(workers).Wait();
    EXPECT_EQ(total, 1200);
    // Timers that lost their WhenAny may still be pending.
    CancelAllPendingWork();
}

}  // namespace
}  // namespace Quorvel
