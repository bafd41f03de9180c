/*
 * Checks that a raise on BattleEventController lasts until the tasks that its handlers hand in
 * have ended. A handler gets an IAsyncTaskProcessor to add tasks to, and the raise returns a task
 * that the tests step, await or inspect. The member slow stays open until a test sets its result,
 * which holds a raise open as long as needed. Raises that nest or overlap, a failing task and a
 * throwing handler are covered too.
 */
#include <gtest/gtest.h>

#include "battle/model/BattleEventController.h"
#include "runtime/Waits.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class BattleEventControllerTest : public SceneFixture {
protected:
    Ref<BattleEventController> hub = Make<BattleEventController>();
    TaskCompletionSource<> slow;
};

TEST_F(BattleEventControllerTest, ARaiseEndsWhenEveryHandedInTaskHas) {
    // With no handler there is nothing to wait for, so the raise has ended before a frame passes.
    EXPECT_TRUE(hub->Pause().IsCompleted());

    hub->OnPaused.Add(this, [this](IAsyncTaskProcessor& processor) { processor.AddAsyncTask(slow.GetTask()); });
    const auto raise = hub->Pause();
    Step(5);
    EXPECT_FALSE(raise.IsCompleted());
    slow.SetResult();
    Step();
    EXPECT_TRUE(raise.IsCompleted());
}

TEST_F(BattleEventControllerTest, ANestedRaiseHandsItsTaskToTheOuterOne) {
    // As the wave pause's resume does: its handler hands in the unpause, which raises while the list is still empty.
    int32_t unpaused = 0;
    hub->OnUnpaused.Add(this, [&](IAsyncTaskProcessor&) { ++unpaused; });
    hub->OnWavePauseResumed.Add(this, [this](IAsyncTaskProcessor& processor) {
        processor.AddAsyncTask(hub->Unpause());
        processor.AddAsyncTask(slow.GetTask());
    });
    const auto outer = hub->WavePauseResumed();
    // No frame has passed yet: the nested raise called its handler inside the outer raise.
    EXPECT_EQ(unpaused, 1);
    Step(3);
    EXPECT_FALSE(outer.IsCompleted());
    slow.SetResult();
    Await(outer);
}

TEST_F(BattleEventControllerTest, AFailedTaskIsLoggedOnceAndForgotten) {
    int32_t raises = 0;
    hub->OnShutdown.Add(this, [&](IAsyncTaskProcessor& processor) {
        // Only the first raise hands in the broken task, so an error at the second would mean that
        // the old one was kept.
        if (++raises != 1) return;
        TaskCompletionSource<> broken;
        broken.SetException(InvalidOperationException("The ending broke."));
        processor.AddAsyncTask(broken.GetTask());
    });
    Await(hub->Shutdown());
    EXPECT_EQ(TakeErrors().size(), 1u);

    Await(hub->Shutdown());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(BattleEventControllerTest, ASecondWaitHoldsBackForAtMostThreeSeconds) {
    hub->OnPaused.Add(this, [this](IAsyncTaskProcessor& processor) { processor.AddAsyncTask(slow.GetTask()); });
    const auto first = hub->Pause();
    const auto second = hub->PlayerRevive();
    // At 2.5 seconds the second raise still holds back, with one error logged so far; at 3.5 the
    // limit has passed and another error says so.
    StepSeconds(2.5f);
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(TakeErrors().size(), 1u);
    StepSeconds(1);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with("Waiting protection finished"));

    // After that both await the same list.
    EXPECT_FALSE(second.IsCompleted());
    slow.SetResult();
    Step();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
}

TEST_F(BattleEventControllerTest, AThrowingHandlerFailsTheRaiseAndStopsTheOthers) {
    bool laterCalled = false;
    hub->OnPlayerWin.Add(this, [](IAsyncTaskProcessor&) { throw InvalidOperationException("No ending."); });
    hub->OnPlayerWin.Add(this, [&](IAsyncTaskProcessor&) { laterCalled = true; });
    // Unlike a failed task, which is logged, an exception from the handler itself reaches whoever
    // awaits the raise.
    EXPECT_THROW(Await(hub->PlayerWin()), InvalidOperationException);
    EXPECT_FALSE(laterCalled);
}

}  // namespace
}  // namespace Tarnwick
