/*
 * Runs workers, one-time and periodic jobs and performance counters against a minimal application.
 * RealWorkers loads that application with a scheduler before each test, and afterwards stops the
 * work and resets the shared state. Workers adds stepped time: RunFor moves the clock and runs
 * what has become due, while cycles note their start times in starts, which the tests compare with
 * exact lists. The last test runs on RealWorkers directly, without stepped time, and so waits for
 * conditions instead of fixed times.
 */
#include <gtest/gtest.h>

#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "framework/threading/Jobs.h"
#include "framework/threading/PerfCounter.h"
#include "framework/threading/Scheduler.h"
#include "runtime/Diagnostics.h"
#include "runtime/Waits.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

using Times = std::vector<int>;

TimeSpan Ms(double milliseconds) {
    return TimeSpan::FromMilliseconds(milliseconds);
}

int Now() {
    return static_cast<int>(Clock::Elapsed().TotalMilliseconds());
}

/// An application that is only a status and a container.
struct BareApplication final : IApplication {
    Ref<ApplicationContext> Context() const override { return nullptr; }
    ApplicationFlags Flags() const override { return ApplicationFlags::Computer; }
    ApplicationStatus Status() const override { return status; }
    Quorvel::CancellationToken CancellationToken() const override { return {}; }
    const std::vector<Ref<IModule>>& Modules() const override { return modules; }

    Ref<ApplicationContext> Create() override { return Make<ApplicationContext>(); }
    void Prepare(ApplicationContext& context) override {
        context.RegisterSingleton<CounterManager>();
        // Makes the container reachable through the static InstanceProvider. TearDown resets it,
        // so that it does not outlast this application.
        InstanceProvider::SetLocator(context.Locator());
    }
    void Prepared() override { status = ApplicationStatus::Prepared; }
    Task<> InitializeAsync() override { return CompletedTask(); }
    Task<> ReadyAsync(std::vector<std::string>) override { return CompletedTask(); }
    void Suspend() override {}
    void Resume() override {}
    void Stop() override {}
    void Close() override { WorkerFactory::Destroy(); }
    void OnUnhandledException(std::string_view, std::exception_ptr) override {}

    // Atomic, since workers off the main thread may read it while a test changes it.
    std::atomic<ApplicationStatus> status{};
    std::vector<Ref<IModule>> modules;
};

class RealWorkers : public testing::Test {
protected:
    void SetUp() override {
        ApplicationManager::Load([](const std::string&, std::exception_ptr) {}, application, "test");
        scheduler = Make<Scheduler>();
    }

    // The scheduler goes first, so that its ticks start nothing more; then the workers and the
    // work still pending. The switches and static holders are put back last, because they would
    // otherwise carry over into the next test.
    void TearDown() override {
        scheduler->Dispose();
        WorkerFactory::Destroy();
        CancelAllPendingWork();
        WorkerFactory::SetSusspendDisableProcessing(false);
        ApplicationManager::SetSuspended(false);
        ApplicationManager::Reset();
        InstanceProvider::Reset();
        Log::Destroy();
    }

    /// The reports made so far. A loaded application without a log pipeline keeps its records in the log's
    /// start-up buffer; ending that buffer hands them to the runtime's report, and a fresh one starts.
    const Diagnostics::Capture& Logged() {
        Log::Destroy();
        return log;
    }

    Ref<BareApplication> application = Make<BareApplication>();
    Ref<Scheduler> scheduler;

private:
    Diagnostics::Capture log;
};

class Workers : public RealWorkers {
protected:
    /// A cycle that notes when it starts, and takes the given times in turn.
    WorkerProcessHandler Cycle(Times lengths = {0}) {
        return [this, lengths] {
            starts.push_back(Now());
            // The start has been noted already, so the size is at least 1 and the first cycle
            // takes lengths[0]. Once the list is used up its last entry repeats: with three
            // lengths the fourth cycle takes the third. The list must not be empty, or the index
            // would wrap.
            return TimerDelayMs(lengths[std::min(starts.size(), lengths.size()) - 1]);
        };
    }

    // Moves in steps of 10 ms, so that work due at different times runs in turn and sees a clock
    // close to its own time; one big step would give all of it the same time. A length that is not
    // a multiple of 10 is rounded up.
    static void RunFor(int milliseconds) {
        for (int passed = 0; passed < milliseconds; passed += 10) {
            Clock::Advance(Ms(10));
            MainThread::Pump();
        }
        ThreadPool::Drain();
    }

    // Being a member, it exists before SetUp makes the scheduler and lasts until after TearDown,
    // so the scheduler lives entirely in stepped time.
    SteppedRun run;
    Times starts;
};

TEST_F(Workers, ALoopWaitsForTheApplicationThenKeepsItsCadence) {
    application->status = ApplicationStatus::Prepare;
    const auto worker = WorkerFactory::CreateTask("loop", Cycle({30, 250, 30}), Ms(100));
    RunFor(150);
    application->status = ApplicationStatus::Prepared;
    RunFor(540);
    // The application is ready from 150, and the loop notices at 200. The interval counts from
    // start to start: the 30 ms cycle at 200 is followed by one at 300. That one takes 250 ms,
    // longer than the interval, so the next starts at once at 550, and then the cadence resumes at
    // 650.
    EXPECT_EQ(starts, (Times{200, 300, 550, 650}));
    EXPECT_EQ(WorkerFactory::GetState(true).at("Worker.loop")->Peak, Ms(250));

    worker->Dispose();
    RunFor(500);
    EXPECT_EQ(starts.size(), 4u);
    EXPECT_FALSE(WorkerFactory::Exists("loop"));
    EXPECT_TRUE(Logged().Errors().empty());
}

TEST_F(Workers, ATimerGoesOnAfterAnOverrunWhoseNextCycleIsSkipped) {
    const auto worker = WorkerFactory::CreateTimer("timer", Cycle({250, 0}), Ms(100));
    RunFor(200);
    worker->SetSuspended(true);
    RunFor(200);
    worker->SetSuspended(false);
    RunFor(160);
    // The first cycle runs from 100 to 350, and the worker is suspended from 200 to 400. The next
    // start comes at 450, an interval after the late cycle ended, and not at 400.
    EXPECT_EQ(starts, (Times{100, 450, 550}));
}

// The analytics and the timers cycle all through a battle.
TEST_F(Workers, ACycleCopiesNoneOfWhatItsFunctionsHold) {
    // Long enough that a copy of the string needs the heap, so copying the function that holds it
    // would show in the allocation count.
    const std::string held(64, 'h');
    int32_t cycles = 0;
    const auto worker =
        WorkerFactory::CreateTimer("timer", [held, &cycles] { return ++cycles, CompletedTask(); }, Ms(100));
    // Lets the first cycles make their one-time allocations before counting begins.
    RunFor(200);
    const int64_t before = AllocationCount();
    RunFor(500);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(cycles, 7);
}

TEST_F(Workers, ASuspendedApplicationStopsCyclesOnlyWithTheSwitchOn) {
    ApplicationManager::SetSuspended(true);
    WorkerFactory::CreateThread("loop", Cycle(), Ms(100));
    RunFor(150);
    WorkerFactory::SetSusspendDisableProcessing(true);
    RunFor(200);
    ApplicationManager::SetSuspended(false);
    RunFor(60);
    // With the switch off, the suspended application still gets its cycles at 0 and 100. The
    // switch goes on at 150 and the application resumes at 350, so 200 and 300 are left out and
    // 400 runs.
    EXPECT_EQ(starts, (Times{0, 100, 400}));
}

TEST_F(Workers, AFailingCycleGoesOnButAFailingErrorHandlerEndsTheLoop) {
    const auto fail = [] { return TaskFromException(FormatException()); };
    int handled = 0;
    WorkerFactory::CreateTask("handled", fail, Ms(100), [&](std::exception_ptr error) {
        if (++handled == 3) std::rethrow_exception(error);
    });
    RunFor(1000);
    EXPECT_EQ(handled, 3);
    // The two failures that the handler took are not logged. The third, which it threw again, is
    // the single entry and ends the loop, so handled stays at 3 for the rest of the second.
    EXPECT_EQ(Logged().Errors().size(), 1u);
    EXPECT_TRUE(Logged().Contains("CRITICAL"));

    WorkerFactory::CreateTask("logged", fail, Ms(100));
    RunFor(150);
    // Without a handler each failure is logged and the loop goes on: the cycles at 0 and 100 add
    // two entries to the one above.
    EXPECT_EQ(Logged().Errors().size(), 3u);
    EXPECT_TRUE(Logged().Contains("Worker::OnProcessThreadAsync.logged"));
}

TEST_F(Workers, TheFactoryChecksItsArgumentsAndKeepsOneWorkerForAName) {
    const auto first = WorkerFactory::CreateTask("one", Cycle(), Ms(100));
    // A name in use returns its worker as it is, even when another kind and interval are asked
    // for.
    EXPECT_TRUE(WorkerFactory::CreateTimer("one", Cycle(), Ms(5)) == first);
    EXPECT_THROW(WorkerFactory::CreateTask("two", Cycle(), Ms(-1)), ParameterException);
    EXPECT_THROW(WorkerFactory::Run(Ms(0.5), Cycle()), ArgumentOutOfRangeException);
    EXPECT_TRUE(WorkerFactory::Remove("one"));
    EXPECT_TRUE(first->IsCancellationRequested());
}

TEST_F(Workers, OneTimeJobsRunOnceAtTheFirstTickAfterTheirTime) {
    WorkerFactory::Run([] { return TaskFromException(FormatException()); }, "Broken");
    // Disposed before its time, so it adds no start.
    WorkerFactory::Run(Ms(150), Cycle())->Dispose();
    // Registering the worker that Run returned does not make it run twice: 200 appears once below.
    WorkerFactory::Register(WorkerFactory::Run(Ms(150), Cycle()));
    const auto jobs = Make<JobManager>();
    // The 7 is bound here and passed to the function as extra. Due at 250, the job runs at 300 and
    // so notes 307.
    jobs->Register(
        Make<JobOneTimeModel>("note", 250, JobWork([this](int extra) { starts.push_back(Now() + extra); }, 7)));
    RunFor(1000);
    EXPECT_EQ(starts, (Times{200, 307}));
    EXPECT_TRUE(Logged().Contains("WorkerOneTime::RunAsync.Broken"));
}

TEST_F(Workers, APeriodicJobStartsAnIntervalApartUntilItIsRemoved) {
    const auto jobs = Make<JobManager>();
    const auto create = [&] { return Make<JobModel>("sweep", Ms(10), Ms(100), Cycle({20, 120, 20})); };
    EXPECT_TRUE(jobs->Create("sweep", create));
    // Job names ignore case, so this is a duplicate and is refused.
    EXPECT_FALSE(jobs->Create("SWEEP", create));
    RunFor(400);
    EXPECT_EQ(jobs->GetState(true).at("Job.sweep").Peak, Ms(120));
    jobs->Remove("sweep");
    RunFor(400);
    // The first start follows the delay of 10 ms. The cycle at 110 takes 120 ms, more than the
    // interval, so the next begins as it ends, at 230. The one due at 430 does not come, because
    // the job was removed at 400.
    EXPECT_EQ(starts, (Times{10, 110, 230, 330}));
}

TEST(JobsConfig, RefillsItsJobsInPlace) {
    const auto config = Make<JobsConfig>();
    // Taken before the configuration is filled: the same object has to show the new values, and
    // later the defaults once its entry is gone. The entry odd, which is no table, must not
    // disturb this.
    const auto job = config->Get("sweep");
    config->FillFrom(*CustomTable::Parse(R"({"sweep":{"enabled":false,"interval":"00:01:00"},"odd":5})"));
    EXPECT_FALSE(job->IsEnabled());
    EXPECT_EQ(job->Interval(), Ms(60'000));
    config->FillFrom(*CustomTable::Empty());
    EXPECT_TRUE(job->IsEnabled());
    EXPECT_EQ(job->Interval(), TimeSpan::Zero);
}

TEST_F(Workers, CountersFoldReportsAndStartEachHourAfresh) {
    // Counters are still off, so this one is dropped and the total below is 4, not 5.
    PerfCounter::Increment("db", "read");
    PerfCounter::SetEnabled(true);
    PerfCounter::Increment("db", "read", Ms(30), 3);
    PerfCounter::Increment("db", "read", Ms(10));
    RunFor(1000);
    const auto entry = PerfCounter::GetCounterEntry("db", "read");
    // Duration is that of the latest report, 10 ms, while the hourly peak keeps the larger 30. The
    // rate is 3 + 1 reports over one second.
    EXPECT_EQ(entry->State().Duration(), Ms(10));
    EXPECT_EQ(entry->State().HDurationPeak(), Ms(30));
    EXPECT_EQ(entry->State().Rps, 4);

    PerfCounter::RegisterResetHourly();
    PerfCounter::Increment("db", "read", 5);
    RunFor(500);
    // The total runs on to 4 + 5, while the hourly count starts again with the 5. These came
    // without a duration, so the hourly peak is zero.
    EXPECT_EQ(entry->State().Count, 9);
    EXPECT_EQ(entry->State().HCount, 5);
    EXPECT_EQ(entry->State().HTicksPeak, 0);
    PerfCounter::SetEnabled(false);
    EXPECT_FALSE(PerfCounter::GetCounterEntry("db", "read"));
}

TEST_F(RealWorkers, RunOffTheMainThreadUnlessAskedAndShutDownCleanly) {
    scheduler->SetInterval(Ms(1));
    PerfCounter::SetEnabled(true);
    std::atomic<int> offMain{0};
    std::atomic<int> onMain{0};
    const auto note = [&] {
        ++(MainThread::IsCurrent() ? onMain : offMain);
        return TimerDelayMs(1);
    };
    WorkerFactory::CreateThread("loop", note, Ms(0));
    WorkerFactory::CreateTimer("timer", note, Ms(1));
    WorkerFactory::Run(note, "OnMain", false, ContinueOn::Main);
    // Blocking this way lets the main thread go on with its own work, which the OnMain worker
    // depends on.
    EXPECT_TRUE(MainThread::BlockUntil(
        [&] { return WorkerFactory::GetState().size() == 4 && offMain > 50 && onMain > 0; }, Ms(20'000)));
    // The workers call note, which refers to the two local counters, so they must be stopped here:
    // TearDown runs after those counters are gone.
    WorkerFactory::Destroy();
    CancelAllPendingWork();
    EXPECT_EQ(onMain, 1);
    EXPECT_TRUE(Logged().Errors().empty());
}

}  // namespace
}  // namespace Quorvel
