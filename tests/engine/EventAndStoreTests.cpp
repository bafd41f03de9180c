/*
 * Checks event dispatch through a registered handler, and the coroutine that asks for a store
 * rating. The fixture installs a locator that resolves the handler; tests register listeners on
 * it, while events are sent through static calls on the dispatcher. Errors raised on the way don't
 * reach the caller: they are collected and drained with TakeErrors. The rating tests drive the
 * coroutine by hand, with a Step between two Advance calls so that the awaited operation can
 * finish.
 */
#include "EngineFixture.h"
#include "engine/events/EngineEvents.h"
#include "engine/store/PlatformStore.h"
#include "framework/core/ApplicationContext.h"
#include "framework/core/InstanceProvider.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

struct Scored final : Object {
    int points = 0;
};

struct Tally final : Engine::IEventListener {
    void Process(const Object& event) override {
        if (fails) throw FormatException();
        // The reference cast throws std::bad_cast for an event of another type, so a misrouted
        // event can't be counted.
        total += dynamic_cast<const Scored&>(event).points;
    }
    Task<> ProcessAsync(Ref<Object> event) override {
        Process(*event);
        co_return;
    }
    int total = 0;
    bool fails = false;
};

class EngineEvents : public EngineFixture {
protected:
    EngineEvents() {
        const auto context = Make<ApplicationContext>();
        context->RegisterSingleton<Engine::IEventHandler, Engine::EventHandler>();
        InstanceProvider::SetLocator(context->Locator());
        handler = InstanceProvider::Get<Engine::IEventHandler>();
    }
    Ref<Engine::IEventHandler> handler;
};

TEST_F(EngineEvents, OneListenerForEachTypeAndFailuresStayWithTheDispatcher) {
    Scored event;
    event.points = 3;
    Engine::EventDispatcher::Dispatch(event);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(diagnostics.Contains("Missing listener for event [Scored]"));

    const auto first = Make<Tally>();
    const auto second = Make<Tally>();
    handler->Register<Scored>(first);
    handler->Register<Scored>(second);
    // The second registration is ignored without an error: the first listener keeps its type until
    // it is unregistered.
    EXPECT_EQ(handler->Get<Scored>(), first);
    Engine::EventDispatcher::Dispatch(event);
    EXPECT_EQ(first->total, 3);

    handler->Unregister<Scored>();
    // No listener was registered for this type, and removing one is harmless.
    handler->Unregister<Tally>();
    handler->Register<Scored>(second);
    Engine::EventDispatcher::Dispatch(event);
    EXPECT_EQ(second->total, 3);

    second->fails = true;
    const auto dispatched = Engine::EventDispatcher::DispatchAsync(Make<Scored>());
    // The listener throws inside ProcessAsync, yet the task succeeds. That error and the one from
    // the synchronous dispatch below make two.
    EXPECT_TRUE(dispatched.IsCompletedSuccessfully());
    Engine::EventDispatcher::Dispatch(event);
    EXPECT_EQ(TakeErrors().size(), 2u);
}

/// A review service that answers as told and counts launches.
struct ScriptedReview final : Platform::IReviewFlow {
    Task<Request> RequestReviewFlow() override {
        ++requests;
        co_await NextFrame();
        co_return Request{refuses ? std::optional(Platform::ServiceError{1, "no"}) : std::nullopt, "info"};
    }
    Task<> LaunchReviewFlow(std::string info) override {
        launched = info;
        co_await NextFrame();
    }
    bool refuses = false;
    int requests = 0;
    std::string launched;
};

TEST_F(EngineEvents, TheRatingPromptAsksThenLaunchesUnlessTheStoreRefuses) {
    const auto review = Make<ScriptedReview>();
    Platform::Services().Review = review;
    PlatformStoreWrap store;
    auto routine = store.ShowRateMe();
    EXPECT_TRUE(routine.Advance());
    EXPECT_EQ(review->requests, 1);
    Step();
    EXPECT_TRUE(routine.Advance()) << "The launch is the second operation.";
    EXPECT_EQ(review->launched, "info");
    Step();
    EXPECT_FALSE(routine.Advance());

    review->refuses = true;
    // Cleared so that the "info" of the first run can't be taken for a launch after the refusal.
    review->launched.clear();
    auto refused = store.ShowRateMe();
    EXPECT_TRUE(refused.Advance());
    Step();
    EXPECT_FALSE(refused.Advance());
    EXPECT_EQ(review->launched, "");

    auto nothing = DefaultStorePlugin().ShowRateMe();
    EXPECT_FALSE(nothing.Advance());
}

TEST_F(EngineEvents, TheDesktopHasNoStoreToRateIn) {
    auto routine = PlatformStoreWrap().ShowRateMe();
    const Wait* wait = routine.Advance();
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->IsOver());
    EXPECT_FALSE(routine.Advance());
}

}  // namespace
}  // namespace Quorvel
