/*
 * Tests how work gets onto the main thread: callers queue actions or functions, and a pump in the
 * scene runs them when a frame is stepped. Enqueue returns at once, while the execute and evaluate
 * calls made from another thread block until a pass has run the work or a time limit ends the
 * wait. The test's thread plays the main thread, so it has to keep stepping frames while a worker
 * waits; joining first would leave the worker waiting for a pass that does not come. Errors are
 * logged, and waiting callers receive them as well.
 */
#include <gmock/gmock.h>

#include <thread>

#include "EngineFixture.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

using Dispatchers = EngineFixture;

TEST_F(Dispatchers, APassRunsWhatWasQueuedBeforeItActionsFirstEachInOrder) {
    Dispatcher dispatcher;
    std::string ran;
    std::thread caller([&] { dispatcher.MainThreadEvaluate([&] { return ran += "f"; }); });
    // Gives the other thread time to queue its function first, so that "abf" shows actions going
    // ahead of an older function.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dispatcher.MainThreadEnqueue([&] {
        ran += "a";
        // Queued during the pass, so it waits for the next one; the trail gains its "n" at the
        // second Step.
        dispatcher.MainThreadEnqueue([&] { ran += "n"; });
    });
    dispatcher.MainThreadEnqueue([] { throw FormatException(); });
    dispatcher.MainThreadEnqueue([&] { ran += "b"; });
    EXPECT_EQ(ran, "") << "Queueing on the main thread never runs inside the call.";
    Step();
    // The caller is blocked until the pass has run its function, so the join has to follow the
    // Step.
    caller.join();
    EXPECT_EQ(ran, "abf") << "Actions first, even after a failing one; what they queue waits for the next pass.";
    EXPECT_EQ(TakeErrors().size(), 2u) << "The error and the stack of whoever queued it.";
    Step();
    EXPECT_EQ(ran, "abfn");
}

TEST_F(Dispatchers, WorkFromOtherThreadsRunsInTheNextFrameAndHandsBackResultsAndErrors) {
    const auto dispatcher = Make<Dispatcher>();
    // The three start at values the test does not expect, so a worker that did nothing cannot
    // pass.
    std::atomic<int> result = 0;
    std::atomic<bool> sawInner = false;
    std::atomic<bool> wasMain = true;
    std::thread worker([&] {
        wasMain = dispatcher->IsMainThread();
        result = dispatcher->MainThreadEvaluate([&] { return dispatcher->IsMainThread() ? 42 : -1; });
        try {
            // The caller catches the inner FormatException, not the ApplicationException around
            // it: the wrapper is taken off on the way back.
            dispatcher->MainThreadExecuteUnbounded(
                [] { throw ApplicationException("outer", std::make_exception_ptr(FormatException("inner"))); });
        } catch (const FormatException&) {
            sawInner = true;
        }
    });
    EXPECT_TRUE(StepWhileWaiting([&] { return sawInner.load(); }));
    worker.join();
    EXPECT_FALSE(wasMain);
    EXPECT_TRUE(dispatcher->IsMainThread());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(TakeErrors().size(), 1u) << "Only the queueing stack: the waiting caller has the error itself.";
}

TEST_F(Dispatchers, WorkThatThrowsSomethingOtherThanAnErrorNeitherEndsThePassNorStrandsItsCaller) {
    const auto dispatcher = Make<Dispatcher>();
    // Shared with the caller, which outlives the test if it is stranded.
    const auto callerGotIt = std::make_shared<std::atomic<bool>>(false);
    std::thread caller([dispatcher, callerGotIt] {
        try {
            // An int is no std::exception, so a handler for that type alone would miss it and the
            // waiting caller would get no answer.
            dispatcher->MainThreadExecuteUnbounded([] { throw 7; });
        } catch (int) {
            *callerGotIt = true;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bool ranAfter = false;
    dispatcher->MainThreadEnqueue([] { throw 7; });
    // Queued behind the throwing action, so it runs only if the pass carries on.
    dispatcher->MainThreadEnqueue([&] { ranAfter = true; });
    Step();
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(StepWhileWaiting([&] { return callerGotIt->load(); }, 3));
    // Joining a stranded caller would hang the test, and destroying a thread that is still
    // joinable ends the program, so it is detached instead.
    if (*callerGotIt) {
        caller.join();
    } else {
        caller.detach();
    }
    TakeErrors();
}

TEST_F(Dispatchers, ABlockingActionGivesUpAfterTwoSecondsAndStillRunsLater) {
    const auto dispatcher = Make<Dispatcher>();
    std::atomic<bool> ran = false;
    const auto started = std::chrono::steady_clock::now();
    // The main thread sits in join and steps no frame, so nothing can run the action and the wait
    // must time out. Giving up does not withdraw the action: it runs at the next Step, and
    // whatever it refers to must still be alive then.
    std::thread([&] { dispatcher->MainThreadExecute([&] { ran = true; }); }).join();
    const auto waited = std::chrono::steady_clock::now() - started;
    // It gives up, and not at once: 2.0 s here, so that only a wait with no end of its own reaches the bound.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_FALSE(ran);
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(Dispatchers, OnTheMainThreadExecuteRunsAtOnceAndRethrowsAndTheRecordKeepsTheLastTen) {
    const auto dispatcher = Make<Dispatcher>();
    int count = 0;
    // 25 calls run inside the loop without a frame, while the record keeps the last 10.
    for (int index = 0; index < 25; ++index) dispatcher->MainThreadExecute([&] { ++count; });
    EXPECT_EQ(count, 25);
    EXPECT_EQ(dispatcher->LastActivities().size(), 10u);
    // On the main thread the error goes both to the caller and, once, to the log.
    EXPECT_THROW(dispatcher->MainThreadExecute([] { throw FormatException(); }), FormatException);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_THAT(Dispatcher::ToJson(dispatcher->LastActivities()), testing::StartsWith(R"([{"name":)"));

    dispatcher->MainThreadEnqueue(nullptr);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("MainThreadEnqueue with null action")));
    EXPECT_THROW(dispatcher->MainThreadExecuteAsync([](auto) {}), NotImplementedException);
}

TEST_F(Dispatchers, YieldToMainContinuesAtOnceOnTheMainThreadAndInTheNextPassElsewhere) {
    const auto dispatcher = Make<Dispatcher>();
    bool continued = false;
    // Dispatcher and flag are passed as parameters because a coroutine keeps those in its own
    // frame. Captures would live in the temporary lambda, which is gone once this statement ends.
    [](Ref<Dispatcher> on, bool& flag) -> Task<> {
        co_await on->YieldToMain();
        flag = true;
    }(dispatcher, continued)
                                              .Forget();
    EXPECT_TRUE(continued);

    std::atomic<bool> backOnMain = false;
    auto task = [](Ref<Dispatcher> on, std::atomic<bool>& flag) -> Task<> {
        // Leaves the main thread first, so that the following await has to go through a pass and
        // needs the frames stepped below.
        co_await SwitchToThreadPool();
        co_await on->YieldToMain();
        flag = on->IsMainThread();
    }(dispatcher, backOnMain);
    EXPECT_TRUE(StepWhileWaiting([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(backOnMain);
}

TEST_F(Dispatchers, TheMainThreadIsTheOneThatMadeThePumpAndNoneBefore) {
    std::atomic<bool> before = true;
    // Asked before a dispatcher exists, so no thread counts as the main one yet.
    std::thread([&] { before = RuntimeDispatcher::IsMainThread(); }).join();
    EXPECT_FALSE(before);
    const auto dispatcher = Make<Dispatcher>();
    EXPECT_TRUE(RuntimeDispatcher::IsMainThread());
    EXPECT_TRUE(SceneNode::FindAnywhere<RuntimeDispatcher>(Inactive::Include));
}

TEST_F(Dispatchers, ANewWorldGetsAPumpOfItsOwn) {
    const auto first = Make<Dispatcher>();
    // Starts a new world while the first dispatcher is still held; the second must not rely on the
    // pump made for the first.
    FrameLoop::Reset(1);
    const auto second = Make<Dispatcher>();
    bool ran = false;
    second->MainThreadEnqueue([&] { ran = true; });
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(Dispatchers, APassThatReleasesAnotherDispatcherEndsThatOnesWork) {
    const auto first = Make<Dispatcher>();
    auto second = Make<Dispatcher>();
    bool ran = false;
    // Captures second by reference, since a copy would keep that dispatcher alive. It is released
    // in the middle of the pass, before its own queue has had its turn.
    first->MainThreadEnqueue([&] { second = nullptr; });
    second->MainThreadEnqueue([&] { ran = true; });
    Step();
    EXPECT_FALSE(ran) << "What is still queued on a dispatcher that is gone never runs.";
}

TEST_F(Dispatchers, TheOptimisedOneNeedsItsThreadOnceAndRunsThereAtOnce) {
    DispatcherOptimised dispatcher;
    // The target thread is kept for the whole process and an earlier test may have set it, so the
    // refusal is checked only while it is unset. After this block it is set, and another capture
    // must throw.
    if (!DispatcherOptimised::IsTargetThread()) {
        EXPECT_THROW(dispatcher.MainThreadEnqueue([] {}), InvalidOperationException);
        DispatcherOptimised::CaptureContext();
    }
    EXPECT_THROW(DispatcherOptimised::CaptureContext(), InvalidOperationException);
    bool ran = false;
    dispatcher.Equeue([&] { ran = true; });
    EXPECT_TRUE(ran) << "On its own thread the action runs inside the call.";
    std::atomic<int> result = 0;
    std::thread caller([&] { result = dispatcher.MainThreadExecuteFunction([] { return 7; }); });
    // From another thread the function waits for the target thread, so frames are stepped until
    // the 7 arrives.
    EXPECT_TRUE(StepWhileWaiting([&] { return result == 7; }));
    caller.join();
}

}  // namespace
}  // namespace Quorvel
