/*
 * Exercises bounded waits, task ordering, locks, section timing and two kinds of collection. Tests
 * that expect exact times hold a SteppedRun for their whole length, so that delays and durations
 * come out as fixed numbers. The mutex test uses pool threads instead, and polls until the state
 * it needs has been reached.
 */
#include <gtest/gtest.h>

#include "framework/collections/QueueWrapper.h"
#include "framework/collections/SortedTable.h"
#include "framework/threading/Locks.h"
#include "framework/threading/PerformanceMonitor.h"
#include "framework/threading/TaskExtensions.h"
#include "runtime/Diagnostics.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

using namespace TaskExtensions;

TimeSpan Ms(double milliseconds) {
    return TimeSpan::FromMilliseconds(milliseconds);
}

/// Answers its own delay.
Task<int> After(int milliseconds) {
    co_await TimerDelayMs(milliseconds);
    co_return milliseconds;
}

TEST(Dispatcher, ContinueOnMainReachesTheMainThreadFromThePool) {
    // Moves to the pool first, so that arriving on the main thread can be due to Continue alone.
    // It is tried with a task that has already ended and with one that ends later, since the first
    // needs no wait but must still switch.
    const auto resumesOnMain = [](Task<int> task) -> Task<bool> {
        co_await SwitchToThreadPool();
        co_await Continue(task, ContinueOn::Main);
        co_return MainThread::IsCurrent();
    };
    EXPECT_TRUE(resumesOnMain(AsTask(1)).Result());
    EXPECT_TRUE(resumesOnMain(ThreadPool::Run([] { return After(20); })).Result());
}

TEST(TaskExtensions, BoundedWaitsReportTimeAndCancellationAsValues) {
    const SteppedRun run;
    EXPECT_EQ(WithTimeout(After(10), Ms(20)).Result().Value(), 10);
    // A task with a result answers with a value or an error, and one without answers true or
    // false. A failure of the task itself is still thrown, as the FormatException below shows.
    EXPECT_EQ(WithTimeout(After(2000), Ms(1500)).Result().Error().Message,
              "The operation timed out after 00:00:01.500");
    EXPECT_FALSE(WithTimeout(TimerDelayMs(30), Ms(20)).Result());
    EXPECT_THROW(WithTimeout(TaskFromException(FormatException()), Ms(20)).Wait(), FormatException);

    const CancellationTokenSource source;
    source.CancelAfter(50);
    const Task<int> slow = After(500);
    const auto polled = SpinWait(slow, Ms(100), source.Token());
    // A limit of -1 ms means none, so the wait ends through the token at 50 ms. That cancels the
    // wait and not the task, which is still running on the next line.
    EXPECT_TRUE(WithTimeout(slow, Ms(-1), source.Token()).Result().Error().Is(WaitResult::Cancelled));
    EXPECT_FALSE(slow.IsCompleted());
    EXPECT_TRUE(polled.Result().HasError());
    // By the time polled has answered, slow has run to its end, though the answer is an error.
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
}

TEST(TaskExtensions, ResultsComeInTheOrderAskedFor) {
    const SteppedRun run;
    const Task<int> twice = After(20);
    std::vector<int> ended;
    // InOrder hands tasks out as they end, and a task that was passed twice comes once. AllResults
    // below keeps the order of its arguments, 20 before 10.
    for (const auto order = InOrder(std::vector{After(30), twice, After(10), twice}); order->HasNext();) {
        ended.push_back(order->GetNext().Result());
    }
    EXPECT_EQ(ended, (std::vector{10, 20, 30}));
    EXPECT_EQ(AllResults(After(20), After(10)).Result(), std::tuple(20, 10));
}

TEST(TaskExtensions, SafeTasksAndForgottenOnesNeverThrow) {
    const Diagnostics::Capture log;
    EXPECT_EQ(ToSafeTask(AsTask(7)).Result().Result, 7);
    EXPECT_TRUE(ErrorAs<FormatException>(ToSafeTask(TaskFromException<int>(FormatException())).Result().Exception));
    EXPECT_FALSE(ToSafeTask(CanceledTask()).Result().IsSuccessful());
    // With a handler the failure goes there and is not logged. When the handler itself throws, as
    // below, its error is logged instead of escaping.
    ForgetSafe(TaskFromException(FormatException()), [](std::exception_ptr) {});
    EXPECT_TRUE(log.Errors().empty());

    ForgetSafe(TaskFromException(FormatException()), [](std::exception_ptr) { throw IOException("handler"); });
    EXPECT_TRUE(log.Contains("TaskExtensions::ForgetSafe"));
    EXPECT_TRUE(log.Contains("handler"));
}

TEST(Locks, LimitsAndNamedSemaphoresCountTheirHolders) {
    const SteppedRun run;
    EXPECT_THROW(AsyncThreadLimit(0), ArgumentOutOfRangeException);
    AsyncThreadLimit limit(1);
    auto first = limit.Limit().Result();
    const auto second = limit.Limit();
    const auto third = limit.Limit();
    first.Release();
    // A second release of the same hold must not free another place: second gets in, third goes on
    // waiting.
    first.Release();
    EXPECT_TRUE(second.IsCompleted() && !third.IsCompleted());

    AsyncLock lock;
    const auto held = lock.Lock(Ms(0));
    EXPECT_THROW((void)lock.Lock(Ms(5)), TimeoutException);

    const auto manager = Make<SemaphoreManager>();
    const auto alpha = manager->GetOrCreate("alpha", 1, 1);
    // A known name returns the semaphore already made and ignores the new counts. Names are told
    // apart by case.
    EXPECT_TRUE(manager->GetOrCreate("alpha", 5, 5) == alpha);
    EXPECT_FALSE(manager->GetOrCreate("Alpha", 1, 1) == alpha);
    // Disposing the manager disposes the semaphores it handed out.
    manager->Dispose();
    EXPECT_THROW(alpha->WaitAsync(), ObjectDisposedException);
}

TEST(Locks, AMutexRefusesRecursionAndPutsAWaitingWriterFirst) {
    Mutex<int> mutex(4);
    // Reads on a pool thread, because the mutex refuses a second hold by the thread that already
    // has one. The limit of 0.5 ms turns a blocked read into an error.
    const auto readElsewhere = [&] { return ThreadPool::Run([&] { return mutex.ReadVal(Ms(0.5)); }).Result(); };
    Task<int> writer;
    {
        const auto reading = mutex.Read();
        EXPECT_THROW((void)mutex.Write(), InvalidOperationException);
        EXPECT_EQ(readElsewhere().Value(), 4);
        writer = ThreadPool::Run([&] { return mutex.Take(9); });
        // It is not known when the writer starts to wait, so this polls. Once it waits, new
        // readers time out although just a reader holds the mutex.
        EXPECT_TRUE(MainThread::BlockUntil([&] { return readElsewhere().HasError(); }, Ms(10'000)));
        EXPECT_EQ(readElsewhere().Error().Message, "Waiting for lock timed out after 0.5ms!");
    }
    // The read hold ended with the block above; waiting for the writer inside it would never
    // finish. Take answers the old value, 4, and leaves 9.
    EXPECT_EQ(writer.Result(), 4);
    EXPECT_EQ(mutex.ReadVal(), 9);
    EXPECT_THROW((void)ManualResetEvent().Wait(Ms(1)), TimeoutException);
}

TEST(PerformanceMonitor, ReportsTheLatestRunOfEachSection) {
    const SteppedRun run;
    const auto tree = Make<PerformanceTree>();
    const auto section = [&](
                             const std::string& name, int milliseconds, const std::function<void()>& inner = [] {}) {
        // The guard opens the section and closes it on leaving, so whatever inner times is nested
        // within it.
        const PerformanceMonitor::Guard guard(tree, name);
        Clock::Advance(Ms(milliseconds));
        inner();
    };
    section("A", 999);
    section("A", 119, [&] {
        section("B", 30);
        section("Short", 1);
    });
    section("Load", 12);
    // The second run of A replaces the 999: 119 + 30 + 1 = 150. Short counts towards A but, at 1
    // ms, gets no line of its own.
    EXPECT_EQ(tree->GetVisualReport(), "A 150\n B 30\nLoad 12");
    // The wide form pads the name to 80 characters: 4 for Load and 76 blanks.
    EXPECT_TRUE(tree->GetVisualReport(true).ends_with("\nLoad" + std::string(76, ' ') + "12"));
    EXPECT_THROW(tree->EndSegment(), InvalidOperationException);
}

TEST(SyncTable, IgnoresCaseAndHandsOutLastingSnapshots) {
    SyncTable<std::string, int> table;
    table.Add("Bone", 1);
    table.Add("BONE", 2);
    // A key equal to the last argument is not stored, as the values below confirm.
    table.AddIfNotEquals("", 3, "");
    EXPECT_EQ(table.GetValue("ash", [](const std::string&) { return 5; }), 5);
    EXPECT_EQ(table["missing"], 0);

    const auto values = table.Values();
    // Without a change in between, both calls give the same storage. After a removal the old
    // snapshot keeps its two values and a new call gives a fresh one.
    EXPECT_EQ(&values[0], &table.Values()[0]);
    EXPECT_EQ(table.TryGetRemove("bone"), 2);
    EXPECT_EQ(table.TryGetRemove("bone"), std::nullopt);
    EXPECT_EQ(values.ToVector(), (std::vector{2, 5}));
    EXPECT_EQ(table.Values().ToVector(), std::vector{5});
}

TEST(Collections, TheSortedTableAndTheQueueKeepTheirOrder) {
    SortedTable<int, int> table(std::map<int, int>{{1, 10}, {2, 20}}, [](int a, int b) { return b - a; });
    table.Add(2, 21);
    EXPECT_EQ(table[3], 0);
    // The comparer reverses the order, so key 2 leads. Had reading table[3] added that key, it
    // would stand first with 0.
    EXPECT_EQ(table.begin()->second, 21);

    QueueWrapper<int> queue(std::vector{1, 2, 3});
    EXPECT_EQ(queue.Dequeue(), 1);
    std::vector<int> copy(3);
    queue.CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector{0, 2, 3}));
    // Two items from index 2 would need four places, and the target has three.
    EXPECT_THROW(queue.CopyTo(copy, 2), ArgumentException);
    queue.Clear();
    EXPECT_THROW(queue.Peek(), InvalidOperationException);
}

}  // namespace
}  // namespace Quorvel
