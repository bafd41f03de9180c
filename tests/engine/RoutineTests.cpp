/*
 * Checks coroutines and the timing built on them: shared wait objects, the coroutine manager, the
 * bridge that runs its routines, a waiter on the clock and a worker that repeats a callback. The
 * fixture registers the bridge and the manager in a fresh locator. A started routine runs at once
 * up to its first wait, and then goes on only as the tests step frames or seconds; the waiter is
 * driven by advancing the clock instead. Results come back through references to the test's
 * locals, read after the stepping.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/bridge/EngineBridge.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/coroutines/YieldHelper.h"
#include "engine/threading/EngineWaiter.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/InstanceProvider.h"
#include "framework/threading/WorkerFactory.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/scene/Scene.h"

namespace Quorvel {
namespace {

class Routines : public EngineFixture {
protected:
    Routines() { RegisterRoutines(); }
    // Kept apart from the constructor because some tests replace the locator and then need the
    // services registered again.
    void RegisterRoutines() {
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<IEngineBridge>(MonoSingletonActivator::InstanceActivator<EngineBridge>);
        context->RegisterSingleton<ICoroutineManager, CoroutineManager>();
        InstanceProvider::SetLocator(context->Locator());
        routines = InstanceProvider::Get<ICoroutineManager>();
    }
    // The display size is static and would carry over into later tests.
    ~Routines() override { Display::SetSize(Display::DefaultSize); }

    Ref<ICoroutineManager> routines;
};

TEST_F(Routines, WaitObjectsAreSharedForEqualDurations) {
    // The addresses are compared, not the durations: equal durations must give the very same
    // object, also through the named shortcuts.
    const TimedWait& half = YieldHelper::WaitForSecond(0.5f);
    EXPECT_EQ(&half, &YieldHelper::WaitForSecond(0.5f));
    EXPECT_EQ(&half, &YieldHelper::WAIT_HALF_SECOND());
    EXPECT_NE(&half, &YieldHelper::WAIT_SECOND());
    EXPECT_EQ(&YieldHelper::WAIT_FRAME(), &YieldHelper::WAIT_FRAME());
}

TEST_F(Routines, AnEndOfFrameWaitCountsFramesAndATimedOneSeconds) {
    int frames = -1;
    // The lambda captures nothing on purpose. It is a temporary that is gone after this statement,
    // while the routine lives on, so captures would dangle; parameters are kept in the coroutine
    // frame.
    routines->StartCoroutine([](int& count) -> Routine {
        const int start = FrameTime::FrameCount();
        co_yield YieldHelper::WaitForEndOfFrame(3);
        count = FrameTime::FrameCount() - start;
    }(frames));
    Step(5);
    EXPECT_EQ(frames, 3);

    bool none = false;
    routines->StartCoroutine([](bool& done) -> Routine {
        co_yield YieldHelper::WaitForEndOfFrame(0);
        done = true;
    }(none));
    // No Step came in between: a wait of zero frames is over at once, so the routine ended inside
    // StartCoroutine.
    EXPECT_TRUE(none);

    float waited = 0;
    routines->StartCoroutine([](float& seconds) -> Routine {
        const float start = FrameTime::Now();
        co_yield YieldHelper::WaitForSecond(0.25f);
        seconds = FrameTime::Now() - start;
    }(waited));
    StepSeconds(1);
    // A timed wait ends on a frame, so it may overshoot by up to one step; the small extra allows
    // for float rounding.
    EXPECT_NEAR(waited, 0.25f, FrameTime::StepSeconds + 1e-4f);
}

TEST_F(Routines, AManagerWhoseBridgeWasMissingFindsItOnceItIsThere) {
    const auto manager = Make<CoroutineManager>();
    // Swaps in an empty locator, so the manager finds no bridge when it first needs one. The
    // failed lookup must not stick: the same manager works after RegisterRoutines.
    InstanceProvider::SetLocator(Make<ApplicationContext>()->Locator());
    const auto once = [](bool& ran) -> Routine {
        ran = true;
        co_return;
    };
    bool ran = false;
    EXPECT_ANY_THROW(manager->StartCoroutine(once(ran))) << "No bridge is registered yet";
    RegisterRoutines();
    manager->StartCoroutine(once(ran));
    EXPECT_TRUE(ran);
}

TEST_F(Routines, TheEngineWaiterTruncatesToWholeMilliseconds) {
    // Made, not on the stack: a wait still pending when the test ends holds on to it.
    const auto waiter = Make<EngineWaiter>();
    EXPECT_TRUE(waiter->WaitAsync(TimeSpan::Zero).IsCompleted());
    // 0.9999 ms truncates to 0, which is complete at once like a zero wait. 1.9999 ms truncates to
    // 1, so advancing the clock by 1 ms is enough below.
    EXPECT_TRUE(waiter->WaitAsync(TimeSpan::FromMilliseconds(0.9999)).IsCompleted());
    const auto waiting = waiter->WaitAsync(TimeSpan::FromMilliseconds(1.9999));
    EXPECT_FALSE(waiting.IsCompleted());
    Clock::Advance(TimeSpan::FromMilliseconds(1));
    EXPECT_TRUE(waiting.IsCompleted());

    // 30 days are 2,592,000,000 ms, more than a signed 32-bit count can hold (2,147,483,647, about
    // 24.8 days). The wait must neither wrap round to a short or negative time nor throw.
    const auto month = waiter->WaitAsync(TimeSpan::FromDays(30));
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_FALSE(month.IsCompleted()) << "Beyond the range of whole milliseconds it waits the longest it can.";
    EXPECT_THROW(waiter->WaitAsync(TimeSpan::FromMilliseconds(-5)).Result(), ArgumentOutOfRangeException);
}

/// An application that is only prepared, for workers that wait for one.
struct PreparedApplication final : IApplication {
    Ref<ApplicationContext> Context() const override { return nullptr; }
    ApplicationFlags Flags() const override { return ApplicationFlags::Computer; }
    ApplicationStatus Status() const override { return ApplicationStatus::Prepared; }
    Quorvel::CancellationToken CancellationToken() const override { return {}; }
    // Returns a reference, so the empty list has to be a member that lives as long as the
    // application.
    const std::vector<Ref<IModule>>& Modules() const override { return modules; }
    Ref<ApplicationContext> Create() override { return Make<ApplicationContext>(); }
    void Prepare(ApplicationContext&) override {}
    void Prepared() override {}
    Task<> InitializeAsync() override { return CompletedTask(); }
    Task<> ReadyAsync(std::vector<std::string>) override { return CompletedTask(); }
    void Suspend() override {}
    void Resume() override {}
    void Stop() override {}
    void Close() override {}
    void OnUnhandledException(std::string_view, std::exception_ptr) override {}
    std::vector<Ref<IModule>> modules;
};

TEST_F(Routines, ACoroutineWorkerWaitsWhatItsRoundReportsAndEndsOnANegativeWait) {
    ApplicationManager::Load([](const std::string&, std::exception_ptr) {}, Make<PreparedApplication>(), "test");
    // Registered again after Load, so that the locator in force has the bridge and the manager
    // that the worker's routine needs.
    RegisterRoutines();
    std::vector<float> starts;
    int rounds = 0;
    const auto options = Make<WorkerOptions>();
    options->SetInterval(TimeSpan::FromMilliseconds(250));
    const auto implementor = Make<WorkerImplementor>(options, [&] {
        starts.push_back(FrameTime::Now());
        ++rounds;
        return CompletedTask();
    });
    const auto worker = Make<CoroutineWorker>();
    ApplicationManager::SetSuspended(false);
    worker->Start("routine", implementor, WorkerModel::Task);
    StepSeconds(0.6f);
    // Rounds begin at about 0, 0.25 and 0.5 s. The fourth would be due near 0.75 s, after the 0.6
    // s stepped here, and Stop comes before it.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 0.25f, 0.02f);
    EXPECT_NEAR(starts[2] - starts[1], 0.25f, 0.02f);
    worker->Stop();
    StepSeconds(1);
    EXPECT_EQ(rounds, 3) << "A stopped worker reports a negative wait, which ends the routine.";
}

TEST_F(Routines, TheBridgeReportsATurnOfTheScreenOnce) {
    Display::SetSize({1080, 1920});
    const auto bridge = As<EngineBridge>(InstanceProvider::Get<IEngineBridge>());
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->ScreenOrientation(), ScreenOrientation::Portrait);
    std::vector<ScreenOrientation> seen;
    bridge->OnScreenOrientationChange.Add([&](ScreenOrientation value) { seen.push_back(value); });
    Display::SetSize({1920, 1080});
    // Several frames pass at the new size, yet the turn is reported once.
    Step(3);
    // A square screen counts as portrait, so this is a turn back and gives the second report.
    Display::SetSize({1000, 1000});
    Step();
    EXPECT_EQ(seen, (std::vector{ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait}));
    EXPECT_EQ(bridge->GetSceneObject()->GetScene(), Scene::GetLasting());
}

TEST_F(Routines, RoutinesStopThroughTheManager) {
    int ticks = 0;
    // The routine never ends by itself and holds a reference to ticks, so StopCoroutine is what
    // ends it.
    const RoutineId id = routines->StartCoroutine([](int& count) -> Routine {
        while (true) {
            ++count;
            co_yield Wait::Frame();
        }
    }(ticks));
    Step(3);
    routines->StopCoroutine(id);
    const int stopped = ticks;
    Step(3);
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace Quorvel
