/*
 * Drives a battle session through start, pause, victory, defeat, stop and shutdown, checking its
 * state, its clock, which systems run and what the listeners hear. The fixture sets up a session
 * and counts the pause events of that world; a test then adds counting systems, steps frames and
 * compares counts taken before and after a change. Nothing in the world runs until Start, so the
 * tests that count frames call it first. The tests at the end need no session: they check the text
 * of the FPS report and the rules of a runtime set and variable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "battle/session/BattleFpsPerformanceListener.h"
#include "battle/session/RuntimeData.h"
#include "ecs/IEntityManager.h"
#include "ecs/IEntitySystemScheduler.h"
#include "framework/logging/Log.h"
#include "framework/logging/LogMessage.h"
#include "support/battle/BattleFixture.h"
#include "support/ecs/TestWorld.h"

namespace Tarnwick {
namespace {

/// Counts its runs. A world holds one system of a class, so each tag has its own.
template <int32_t Tag>
class CountingSystem final : public AEntitySystem {
public:
    explicit CountingSystem(IRunContext& context) : AEntitySystem(context) {}
    void Run() override { ++runs; }
    int32_t runs = 0;
};

class BattleSessionTest : public BattleFixture {
protected:
    // The session comes first because the events are resolved from the registry that it fills. The
    // handlers belong to that registry's events, so a second session made within a test does not
    // move these counters.
    BattleSessionTest() {
        CreateSession();
        auto& events = *registry->Resolve<IBattleEvents>();
        events.OnPaused.Add(this, [this](IAsyncTaskProcessor&) { ++paused; });
        events.OnUnpaused.Add(this, [this](IAsyncTaskProcessor&) { ++unpaused; });
    }

    // The tag does two jobs: it makes the system a class of its own, and it goes to the scheduler
    // as the value that decides in which session states the system runs. Tag 1 is an ordinary
    // system that runs only while the session is running.
    template <int32_t Tag>
    CountingSystem<Tag>& AddSystem() {
        return *registry->Resolve<IEntitySystemScheduler>()->CreateSystem<CountingSystem<Tag>>(0, Tag);
    }
    // Waits for the whole change, so the state and the event counters can be read on the next
    // line.
    void SetPaused(bool value) { Await(session->SetPaused(value)); }

    int32_t paused = 0;
    int32_t unpaused = 0;
};

TEST_F(BattleSessionTest, TheWorldRunsOnlyWhileRunning) {
    auto& ordinary = AddSystem<1>();
    RunFrames(3);
    EXPECT_EQ(ordinary.runs, 0);
    EXPECT_EQ(session->GetBattleTotalTime(), 0);

    session->Start();
    RunFrames(60);
    // Sixty frames give at least sixty runs and one second on the clock, so a frame here is a
    // sixtieth of a second.
    EXPECT_GT(ordinary.runs, 59);
    EXPECT_NEAR(session->GetBattleTotalTime(), 1, 0.001);

    SetPaused(true);
    const int32_t runsBefore = ordinary.runs;
    RunFrames(10);
    EXPECT_EQ(ordinary.runs, runsBefore);

    // Stopped while still paused: the release that follows must not bring the session back to
    // Running.
    session->Stop();
    SetPaused(false);
    RunFrames(10);
    EXPECT_EQ(session->State(), BattleSession::SessionState::GameOver);
    EXPECT_EQ(ordinary.runs, runsBefore);
    EXPECT_NEAR(session->GetBattleTotalTime(), 1, 0.001);
}

TEST_F(BattleSessionTest, PausesAreCountedAndTheLastReleaseResumes) {
    session->Start();
    SetPaused(true);
    SetPaused(true);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(hud->minionWidgetsPaused);

    SetPaused(false);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Paused);
    EXPECT_EQ(unpaused, 0);

    SetPaused(false);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Running);
    EXPECT_EQ(unpaused, 1);
    EXPECT_FALSE(hud->minionWidgetsPaused);

    // A release with nothing to release changes nothing, and is not remembered for the next pause.
    SetPaused(false);
    // Had the spare release taken the counter to -1, this pause would only bring it back to 0 and
    // the session would keep running.
    SetPaused(true);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Paused);
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(unpaused, 1);
}

// A pause and its release reach whoever listens to the log within the call, on the caller's thread, with the stack
// that tells who paused: a console that shows the main thread's lines sees them in their place.
TEST_F(BattleSessionTest, APauseAndItsReleaseAreLoggedInTheCallWithTheirCallStack) {
    struct Heard {
        std::string Message;
        std::thread::id Thread;
        bool HasTrace = false;
        bool operator==(const Heard&) const = default;
    };
    // The listener may be called on whichever thread logs, so the list is guarded; the recorded
    // thread id then shows which one it was.
    std::mutex mutex;
    std::vector<Heard> heard;
    const HandlerId handler = Log::OnMessageReceived().Add([&](const Ref<LogMessage>& record) {
        // The first letter is left out so that both "Pausing" and "Unpausing" match.
        if (record->Message().find("ausing - paused stack counter") == std::string::npos) return;
        const std::lock_guard lock(mutex);
        heard.push_back({record->Message(), std::this_thread::get_id(), !record->Trace().empty()});
    });
    session->Start();
    SetPaused(true);
    {
        // The lock must end with this block: the release below logs on this same thread, and the
        // listener takes the mutex again, which a std::mutex does not allow.
        const std::lock_guard lock(mutex);
        EXPECT_EQ(heard, (std::vector<Heard>{{"Pausing - paused stack counter: 1, currentState: Running",
                                              std::this_thread::get_id(), true}}));
    }
    SetPaused(false);
    // Removed before the assertion that can leave the test early, since the listener holds
    // references to the locals.
    Log::OnMessageReceived().Remove(handler);
    const std::lock_guard lock(mutex);
    ASSERT_EQ(heard.size(), 2u);
    // The counter is the one after the change, the state the one before it: 0 with Paused here, 1
    // with Running above. The text is compared exactly, down to the two spaces after the comma.
    EXPECT_EQ(heard[1],
              (Heard{"Unpausing - paused stack counter: 0,  currentState: Paused", std::this_thread::get_id(), true}));
}

TEST_F(BattleSessionTest, AVictoryLetsOnlyTheEndOfBattleSystemsRun) {
    auto& ordinary = AddSystem<1>();
    auto& whilePaused = AddSystem<BattleSession::RUN_WHILE_PAUSED>();
    auto& closing = AddSystem<BattleSession::RUN_WHILE_GAME_OVER>();
    session->Start();
    RunFrames(30);
    const float endedAt = session->GetBattleTotalTime();
    const int32_t ordinaryRuns = ordinary.runs;

    Await(session->PlayerEndingAnimation(true));
    EXPECT_EQ(session->State(), BattleSession::SessionState::Finishing);
    // Taken after the victory is awaited, so only the five frames below count towards the
    // difference.
    const int32_t closingRuns = closing.runs;
    RunFrames(5);
    EXPECT_EQ(ordinary.runs, ordinaryRuns);
    EXPECT_EQ(closing.runs, closingRuns + 5);
    EXPECT_EQ(session->GetBattleTotalTime(), endedAt);

    // A pause stops them too, and the release returns to the finish.
    SetPaused(true);
    RunFrames(5);
    EXPECT_EQ(closing.runs, closingRuns + 5);
    session->RunUpdatesWhilePaused(0.1f);
    // Equal to the ordinary count plus one: it ran alongside the ordinary system until the
    // victory, then in neither the finishing nor the paused frames, and once through the explicit
    // call.
    EXPECT_EQ(whilePaused.runs, ordinaryRuns + 1);
    SetPaused(false);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Finishing);
}

// The victory replaces the state that the releases would return to, so even the last of the two
// raises no unpause event and leaves the minion widgets paused.
TEST_F(BattleSessionTest, AVictoryDuringAPauseOutlivesTheReleases) {
    session->Start();
    SetPaused(true);
    SetPaused(true);
    Await(session->PlayerEndingAnimation(true));
    SetPaused(false);
    SetPaused(false);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Finishing);
    EXPECT_EQ(unpaused, 0);
    EXPECT_TRUE(hud->minionWidgetsPaused);
}

// Unlike a victory, which moves even a paused session to Finishing, a defeat only tells its
// listeners here.
TEST_F(BattleSessionTest, ADefeatKeepsTheState) {
    int32_t lost = 0;
    registry->Resolve<IBattleEvents>()->OnPlayerLose.Add(this, [&](IAsyncTaskProcessor&) { ++lost; });
    session->Start();
    SetPaused(true);
    Await(session->PlayerEndingAnimation(false));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Paused);
}

TEST_F(BattleSessionTest, AFrameLongerThanAQuarterSecondIsCut) {
    session->Start();
    // Ten seconds in one step move the clock by MAX_FRAME_TIME alone; the rest is dropped, not
    // caught up within the call.
    session->Update(10);
    EXPECT_FLOAT_EQ(session->GetBattleTotalTime(), BattleSession::MAX_FRAME_TIME);
}

TEST_F(BattleSessionTest, SetupBuildsTheListsAndTheDirectorEntity) {
    auto& manager = *registry->Resolve<IEntityManager>();
    EXPECT_EQ(manager.EntityCapacity(), BattleSession::ENTITY_LIMIT);
    EXPECT_EQ(manager.GetListFor<DisabledCooldownComponent>().ComponentId(), 1);
    EXPECT_EQ(manager.GetListFor<HealthBarAnchorComponent>().ComponentId(), 84);
    EXPECT_EQ(manager.GetListFor<GameDirectorStateComponent>().Count(), 1);
    EXPECT_TRUE(registry->Resolve<IGameDirectorLookup>()->GameDirector().Exists());
    EXPECT_EQ(hud->initCount, 1);
    EXPECT_TRUE(registry->Resolve<IStatsCache>()->Player);

    // A session is not set up twice.
    EXPECT_THROW(Await(session->Setup()), ArgumentException);
    EXPECT_EQ(session->State(), BattleSession::SessionState::Initializing);
}

TEST_F(BattleSessionTest, ShutdownTellsTheListeners) {
    int32_t shutdowns = 0;
    registry->Resolve<IBattleEvents>()->OnShutdown.Add(this, [&](IAsyncTaskProcessor&) { ++shutdowns; });
    session->Start();
    EXPECT_TRUE(fpsModule->IsActive());
    Await(session->Shutdown());
    EXPECT_EQ(shutdowns, 1);
    EXPECT_FALSE(fpsModule->IsActive());
}

// The battle screen disposes a battle's world when its view is destroyed, whether or not the battle was shut down:
// the application's tracker then keeps no listener of that world, and the next battle tracks and samples its own.
TEST_F(BattleSessionTest, ABattleWhoseWorldEndsWithoutShutdownStopsItsTracking) {
    session->Start();
    ASSERT_TRUE(fpsModule->IsActive());
    // The fixture lets go of both pointers before the world is disposed, so nothing reaches the
    // old battle through them while it ends.
    session = nullptr;
    std::exchange(registry, nullptr)->Dispose();
    ASSERT_FALSE(fpsModule->IsActive());

    CreateSession().Start();
    RunFrames(2);
    fpsModule->ManualUpdate();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "No refusal of the next battle's tracking.";
    Await(session->Shutdown());
    EXPECT_FALSE(fpsModule->IsActive());
}

TEST(BattleFpsPerformanceListenerTest, TheReportHoldsTheSamplesOnlyWhenAsked) {
    TestWorld world;
    world.CreateLists<EnemyBehaviourComponent>();
    world.Manager.CreateEntity().Add(EnemyBehaviourComponent{});
    BattleConfiguration configuration;
    configuration.StageDefinitionId = 12;

    BattleFpsPerformanceListener brief("Arena", world.Manager, configuration, true);
    // With no samples yet the average is reported as 0 rather than divided by a count of zero.
    EXPECT_EQ(brief.GetResult(), "FPS measure\nStage: 12\nAverage FPS: 0\n");

    BattleFpsPerformanceListener full("Arena", world.Manager, configuration, false);
    full.OnFpsCounterUpdate({.time = 1, .fps = 50});
    full.OnFpsCounterUpdate({.time = 2, .fps = 60});
    // The one entity with an enemy behaviour gives "Enemies: 1" on both lines, and the average is
    // (50 + 60) / 2 = 55.
    EXPECT_EQ(full.GetResult(),
              "FPS measure\nStage: 12\nTime: 1 FPS: 50 Enemies: 1\nTime: 2 FPS: 60 Enemies: 1\nAverage FPS: 55\n");
    // The brief report leaves out the sample lines but still averages what it is given.
    brief.OnFpsCounterUpdate({.time = 1, .fps = 30});
    EXPECT_EQ(brief.GetResult(), "FPS measure\nStage: 12\nAverage FPS: 30\n");
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

// The set keeps the order of first adding, and Remove tells whether the item was there. The
// variable starts at 0 and calls back with the new value first, even when it equals the old one: 5
// assigned twice gives {5, 0} and then {5, 5}.
TEST(RuntimeDataTest, ASetHoldsEachItemOnceAndAVariableTellsEveryAssignment) {
    RuntimeSet<int32_t> set;
    set.Add(3);
    set.Add(3);
    set.Add(4);
    EXPECT_EQ(set.items, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(set.Remove(3));
    EXPECT_FALSE(set.Remove(3));

    RuntimeVariable<int32_t> variable;
    std::vector<std::pair<int32_t, int32_t>> changes;
    variable.OnChanged = [&](int32_t now, int32_t before) { changes.emplace_back(now, before); };
    variable.SetValue(5);
    variable.SetValue(5);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {5, 5}}));
}

}  // namespace
}  // namespace Tarnwick
