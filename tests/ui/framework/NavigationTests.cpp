#include "runtime/Waits.h"
#include "support/allocations/AllocationCount.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Redirections.h"
#include "ui/extension/StateExtensions.h"
#include "ui/extension/ViewCache.h"
#include "ui/extension/Window.h"

namespace Quorvel {
namespace {

using Lines = std::vector<std::string>;

/// What the probes did, as "Name.step".
Lines steps;
/// Runs inside the step of that name.
std::map<std::string, std::function<void(IDisplayableSwitcher&)>> scripts;

struct NextEvent : AbstractEvent {};

struct ProbeView : AWindowView {
    static void Describe(TypeBuilder<ProbeView> type) { type.Base<AWindowView>().Fields(FIELD(Next)); }

    Ref<UIButton> Next;
};

template <bool IsWindow>
struct ProbeController : WindowController<ProbeView> {
    std::string OnGetViewKey() const override { return IsWindow ? "ProbeWindow" : "ProbeScreen"; }
    Task<> Fill(Ref<TransitionInfo>) override {
        FireOnTap<NextEvent>(View()->Next);
        co_return;
    }
};

struct BottomBar : APanel {};

/// What a probe's own code asks, as a screen's handlers do.
struct Asker {
    virtual void GoBack() = 0;
    /// As its view fires at a tap.
    virtual void Tapped() = 0;
    virtual void TakeBar() = 0;
};

template <bool IsWindow>
struct Probe : ClosableDisplayable<ProbeController<IsWindow>>, Asker {
    void GoBack() override { this->SwitchToPreviousCheckpoint(); }
    void Tapped() override { this->eventBuilder->template FireEvent<NextEvent>(); }
    void TakeBar() override { this->template AcquirePanel<BottomBar>(); }
    ProbeController<IsWindow>& Controller() { return *this->viewController; }

    Task<> Note(std::string step, std::string detail = "") {
        step = this->Name() + "." + step;
        if (!step.ends_with("forward") && !step.ends_with("tick")) steps.push_back(step + detail);
        if (scripts.contains(step)) scripts[step](*this);
        co_return;
    }

    void OnEventRegister(EventBuilder& events) override {
        ClosableDisplayable<ProbeController<IsWindow>>::OnEventRegister(events);
        events.AddListener<NextEvent>(this, [this] { Note("next"); });
    }
    Task<> OnForwardTransition(Ref<TransitionInfo>) override { return Note("forward"); }
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        return Note("in", info->GetData<std::string>().value_or(""));
    }
    Task<> OnPostTransitionIn() override { return Note("post"); }
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return Note("lost"); }
    Task<> OnFocusGained(Ref<TransitionInfo>) override { return Note("gained"); }
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return Note("out"); }
    Task<> OnRefresh(Boxed) override { return Note("refresh"); }
    void OnTimerTick() override { Note("tick"); }
};

struct Home : Probe<false> {};
struct Shop : Probe<false> {};
struct Splash : Probe<false> {};
struct Gift : Probe<true> {};
struct Mail : Probe<true> {};
struct Hint : Probe<true> {};

/// Comes over what asked for it some frames after the ask, as a window whose view has yet to load.
struct Late : Probe<true> {
    Task<> OnForwardTransition(Ref<TransitionInfo>) override {
        for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
    }
};

struct NotificationPermissionWindow : Probe<true> {
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        info->GetData<NotificationPermissionParameters>()->ResultAction(true);
        co_return;
    }
};

struct MailLink : AUiRedirectionButtonExtension {
    std::string Place() const override { return "Inbox"; }
};

struct InboxRedirection : ARedirection {
    std::string PlacementId() const override { return "Inbox"; }
    bool CanRedirect() override { return IsOpen; }
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) override {
        return switcher->ShowDisplayable<Mail>(data);
    }

    bool IsOpen = false;
};

class Navigation : public UiTest {
protected:
    Navigation() {
        scripts.clear();
        RegisterTypes<BottomBar, MailLink>();
        DeclareScreen<Home>({.IsFirstCheckpoint = true});
        DeclareScreen<Shop>();
        DeclareScreen<Splash>({.IgnoreCheckpoint = true});
        DeclareWindow<Gift>();
        DeclareWindow<Mail>();
        DeclareWindow<Hint>({.IgnoreCheckpoint = true});
        DeclareWindow<Late>();
        DeclareWindow<NotificationPermissionWindow>();
        AddTemplates(R"(
ProbeScreen(Screen): {ProbeView: {}, /Next(Button): {text: Onwards, anchor: Top}, /BackButton(BackButton): {anchor: TopLeft}}
ProbeWindow(Window): {text: Probe, ProbeView: {}, /Frame/Next(Button): {text: More}}
BottomBar: {active: false, anchor: Bottom, height: 200, BottomBar: {}, /Letters(Button): {MailLink: {Data: '!'}}}
)");
        Open("Home");
        steps.clear();
    }

    static Lines Steps() { return std::exchange(steps, {}); }
    static auto Shows(std::string name) {
        return [name](IDisplayableSwitcher& from) { from.ShowDisplayable(name); };
    }
    void OpenAll(const Lines& names) {
        for (const std::string& name : names) Open(name);
        steps.clear();
    }
};

TEST_F(Navigation, TapsOpenAndCloseWindowsOverOneAnother) {
    scripts = {{"Home.next", Shows("Gift")}, {"Gift.next", Shows("Mail")}, {"Mail.next", Shows("Mail")}};
    TapAndSettle("Onwards");
    EXPECT_EQ(Steps(), (Lines{"Home.next", "Home.lost", "Gift.in", "Gift.post"}));
    EXPECT_TRUE(WindowControllerRegister::IsWindowTransitionInFinished("ProbeWindow"));
    // Each window's button stands where the last one did: the player taps it once it is there, not as the second
    // touch of a double tap, which would reach nothing.
    const auto tapAfterAWhile = [this](std::string_view name) {
        TapAndSettle(name);
        StepSeconds(0.3f);
    };
    tapAfterAWhile("More");
    tapAfterAWhile("More");
    EXPECT_EQ(Steps(), (Lines{"Gift.next", "Gift.lost", "Mail.in", "Mail.post", "Mail.next", "Mail.refresh"}));
    tapAfterAWhile("CloseButton");
    tapAfterAWhile("CloseButton");
    EXPECT_EQ(Steps(), (Lines{"Mail.out", "Gift.gained", "Gift.post", "Gift.out", "Home.gained", "Home.post"}));
    EXPECT_FALSE(WindowControllerRegister::IsWindowActive("ProbeWindow"));

    TapAndSettle("BackButton");
    EXPECT_EQ(TakeErrors(), Lines{"No checkpoints in the stack!"});
    EXPECT_EQ(navigation->State(), ViewVortexState::Idle);
}

// A displayable that has asked to go back hears no more taps and asks no second time, whether it asked while it was
// still coming in or once it was in: a second return would close what lies under it. One that the navigation sends
// nowhere stays and takes taps again.
TEST_F(Navigation, ADisplayableThatAskedToGoBackTakesNoMoreTapsAndGoesOnce) {
    // A tap heard while asking asks no more, or the old way would never end.
    const auto ask = [asking = std::make_shared<bool>(false)](IDisplayableSwitcher& from) {
        if (std::exchange(*asking, true)) return;
        auto& asker = dynamic_cast<Asker&>(from);
        asker.GoBack();
        asker.Tapped();
        asker.GoBack();
        *asking = false;
    };
    struct Case {
        const char* name;
        const char* step;
        Lines steps;
    };
    const Case cases[] = {
        {"once in",
         "Mail.next",
         {"Gift.lost", "Mail.in", "Mail.post", "Mail.next", "Mail.out", "Gift.gained", "Gift.post"}},
        {"coming in", "Mail.in", {"Gift.lost", "Mail.in", "Mail.out", "Gift.gained", "Gift.post"}},
    };
    for (const auto& [name, step, expected] : cases) {
        OpenAll({"Gift"});
        scripts = {{step, ask}, {"Mail.next", ask}};
        Open("Mail");
        if (Top() == "Mail") TapAndSettle("More");
        EXPECT_EQ(Steps(), expected) << name;
        EXPECT_EQ(Top(), "Gift") << name;
        EXPECT_EQ(TakeErrors(), Lines{}) << name;
        scripts.clear();
        GoBack();
    }

    scripts = {{"Home.next", [](IDisplayableSwitcher& from) { dynamic_cast<Asker&>(from).GoBack(); }}};
    TapAndSettle("Onwards");
    EXPECT_EQ(TakeErrors(), Lines{"No checkpoints in the stack!"});
    scripts = {{"Home.next", Shows("Gift")}};
    TapAndSettle("Onwards");
    EXPECT_EQ(Top(), "Gift") << "The screen takes taps again";
}

// A return asked for while coming in waits for the transition's end; one that the navigation then finds nowhere to
// make, as from the first screen, leaves the screen taking taps, where it went deaf to every button for good.
TEST_F(Navigation, AQueuedReturnThatFindsNoCheckpointLeavesTheDisplayableTakingTaps) {
    Open("Shop");
    scripts = {{"Home.in", [](IDisplayableSwitcher& from) { dynamic_cast<Asker&>(from).GoBack(); }}};
    GoBack();
    EXPECT_EQ(TakeErrors(), Lines{"No checkpoints in the stack!"});
    EXPECT_EQ(Top(), "Home");
    scripts = {{"Home.next", Shows("Gift")}};
    TapAndSettle("Onwards");
    EXPECT_EQ(Top(), "Gift") << "The screen takes taps again";
}

// A choice that a tap took, and that plays out before its window closes or offers the next, holds every tap of the
// window; letting it go lets go of no hold of the closing's, and the pooled view's next opening takes taps again.
TEST_F(Navigation, AChoicePlayingOutHoldsTheWindowsTapsWithoutLettingGoOfTheClosingsHold) {
    OpenAll({"Gift"});
    const Vector2 more = Inspector::FindByText("More").at(0)->GetPosition().XY();
    auto& controller = As<Gift>(navigation->GetDisplayedDisplayable())->Controller();
    {
        const auto choosing = controller.HoldForChoice();
        const auto again = controller.HoldForChoice();
        TapAt(more);
        EXPECT_EQ(Steps(), Lines{}) << "Held, the window takes no tap.";
    }
    TapAt(more);
    EXPECT_EQ(Steps(), Lines{"Gift.next"});

    const auto view = controller.EnsuredView();
    view->HoldTouches(AWindowView::TouchHold::Leaving, true);
    controller.HoldForChoice().Release();
    EXPECT_TRUE(view->HoldsTouches()) << "The closing's hold outlasts the choice's.";
    view->HoldTouches(AWindowView::TouchHold::Leaving, false);
    EXPECT_FALSE(view->HoldsTouches());

    auto held = controller.HoldForChoice();
    GoBack();
    Open("Gift");
    TapAt(more);
    EXPECT_EQ(Steps(),
              (Lines{"Gift.out", "Home.gained", "Home.post", "Home.lost", "Gift.in", "Gift.post", "Gift.next"}));
    auto& reopened = As<Gift>(navigation->GetDisplayedDisplayable())->Controller();
    ASSERT_EQ(reopened.EnsuredView(), view) << "The pool gives the view back.";
    const auto choosing = reopened.HoldForChoice();
    held.Release();
    EXPECT_TRUE(view->HoldsTouches()) << "The last opening's choice leaves this one's hold alone.";
}

// A window that has asked for another over it takes no tap until that one has come: a second finger's tap meanwhile,
// on a control that acts by itself as an advertisement's button does, acted for a window about to lose its focus,
// whose events then went unheard, and asked a second time. A show that the navigation makes nowhere leaves the window
// taking taps.
TEST_F(Navigation, AWindowThatAskedForAnotherOverItTakesNoTapUntilThatOneHasCome) {
    OpenAll({"Gift"});
    const auto next = Inspector::FindByText("More").at(0)->FindInParents<UIButton>();
    int taps = 0;
    next->Clicked.Add([&taps] { ++taps; });
    scripts = {{"Gift.next", Shows("Late")}};
    for (const int framesLater : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "the second finger " << framesLater << " frames later");
        TapTogether("More", "More", framesLater);
        Settle();
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(Steps(), (Lines{"Gift.next", "Gift.lost", "Late.in", "Late.post"}));
        EXPECT_EQ(Top(), "Late");
        EXPECT_EQ(TakeErrors(), Lines{});
        GoBack();
        StepSeconds(0.3f);
        taps = 0;
        Steps();
    }

    scripts = {{"Gift.next", Shows("Nowhere")}};
    TapAndSettle("More");
    StepSeconds(0.3f);
    TapAndSettle("More");
    EXPECT_EQ(taps, 2) << "Shown nothing, the window takes taps again.";
    EXPECT_EQ(TakeErrors(),
              (Lines{"FSM Displayable Nowhere is not registered", "FSM Displayable Nowhere is not registered"}));
}

TEST_F(Navigation, ATapDuringATransitionOrUnderAWindowDoesNothing) {
    const Vector2 underneath = *Inspector::TapPoint(*Showing<ProbeView>()->Next);
    int clicks = 0;
    Showing<ProbeView>()->Next->Clicked.Add([&] { ++clicks; });
    navigation->ShowDisplayable<Gift>();
    Step(3);
    TapAt(underneath);
    TapAt(Inspector::FindByText("More").at(0)->GetPosition().XY());
    navigation->ShowDisplayable<Mail>();
    EXPECT_TRUE(diagnostics.Contains("ViewVortexManager is not idle"));
    Settle();
    TapAt(underneath);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Steps(), (Lines{"Home.lost", "Gift.in", "Gift.post"}));
}

TEST_F(Navigation, AScreenComesBackWithTheWindowsThatWereOpenOnItAndNoOthers) {
    OpenAll({"Gift", "Mail"});
    Open("Shop");
    EXPECT_EQ(Steps(), (Lines{"Home.out", "Shop.in", "Gift.out", "Mail.out", "Shop.post"}));
    GoBack();
    EXPECT_EQ(Steps(), (Lines{"Shop.out", "Home.in", "Home.lost", "Gift.in", "Gift.lost", "Mail.in", "Mail.post"}));

    GoBack();
    GoBack();
    OpenAll({"Splash", "Gift", "Shop"});
    GoBack();
    EXPECT_EQ(Steps(), (Lines{"Shop.out", "Home.in", "Home.post"}));

    OpenAll({"Gift", "Shop", "Mail"});
    navigation->ReturnToFirstCheckpoint("!");
    Settle();
    EXPECT_EQ(Steps(), (Lines{"Shop.out", "Home.in!", "Mail.out", "Home.post"}));

    OpenAll({"Hint", "Gift"});
    GoBack();
    EXPECT_EQ(Steps(), (Lines{"Gift.out", "Hint.out", "Home.gained", "Home.post"}));
}

TEST_F(Navigation, WithoutPersistenceOneWindowShowsAtATime) {
    navigation->SetGlobalNavigationSettings({});
    OpenAll({"Gift"});
    Open("Mail");
    GoBack();
    EXPECT_EQ(Steps(), (Lines{"Gift.lost", "Gift.out", "Mail.in", "Mail.post", "Mail.out", "Gift.in", "Gift.post"}));
}

TEST_F(Navigation, RequestsOfABusyDisplayableAreRedirectsOrQueuedAndTheLatestWins) {
    const auto showsTwo = [](IDisplayableSwitcher& from) {
        from.ShowDisplayable<Mail>();
        from.ShowDisplayable<Gift>("!");
    };
    scripts = {{"Splash.forward", Shows("Shop")}, {"Shop.in", showsTwo}};
    Open("Splash");
    EXPECT_EQ(Steps(), (Lines{"Home.out", "Shop.in", "Shop.lost", "Gift.in!", "Gift.post"}));
}

TEST_F(Navigation, ARequestQueuedWhileIdleWaitsForTheNextTransitionAndTheLatestOfAnyKindWins) {
    navigation->Queue().QueueDisplayable("Mail", {});
    Settle();
    EXPECT_EQ(Top(), "Home");
    navigation->Queue().QueueReturnToLastCheckpoint({});
    Open("Gift");
    // The return replaced the show, and runs once the window is in: it closes the window again.
    EXPECT_EQ(Steps(), (Lines{"Home.lost", "Gift.in", "Gift.out", "Home.gained", "Home.post"}));
    EXPECT_FALSE(navigation->Queue().CheckAndShowDisplayable());

    navigation->Queue().QueueDisplayable("Mail", {});
    Open("Gift");
    EXPECT_EQ(Top(), "Mail");
}

TEST_F(Navigation, AShowFromThePostTransitionStepKeepsTheNavigationBusy) {
    scripts = {{"Shop.post", Shows("Gift")}};
    navigation->ShowDisplayable<Shop>();
    Step(2);
    EXPECT_EQ(navigation->State(), ViewVortexState::Transitioning);
}

TEST_F(Navigation, ALinkShowsItsLastSegmentOverTheOthersAsHistory) {
    for (const char* url : {"", "Shop/", "Shop/Nowhere", "Shop=a=b"}) {
        navigation->ShowDisplayableUrl(url);
        EXPECT_EQ(TakeErrors().size(), 1u) << url;
    }
    EXPECT_TRUE(navigation->IsRegistered("Shop"));
    EXPECT_FALSE(navigation->IsRegistered("Nowhere"));

    navigation->ShowDisplayableUrl("Shop=:gems/Gift=:7");
    Settle();
    EXPECT_EQ(Steps(), (Lines{"Home.lost", "Home.out", "Shop.in:gems", "Shop.lost", "Gift.in:7", "Gift.post"}));
    GoBack();
    GoBack();
    EXPECT_EQ(Top(), "Home");

    // A window in the middle of a link is the history of the screen that follows it.
    navigation->ShowDisplayableUrl("Home/Gift=:7/Shop");
    Settle();
    EXPECT_EQ(Top(), "Shop");
    GoBack();
    EXPECT_EQ(Top(), "Gift");
    GoBack();
    EXPECT_EQ(Top(), "Home");
}

TEST_F(Navigation, AFailingStepIsLoggedAndThePlayerCanGoOn) {
    for (const char* step : {"Gift.forward", "Gift.in", "Gift.out", "Home.gained", "Shop.forward"}) {
        scripts = {{step, [](auto&) { throw InvalidOperationException("Broken"); }}, {"Home.next", Shows("Mail")}};
        Open(step[0] == 'S' ? "Shop" : "Gift");
        if (Top() == "Gift") GoBack();
        EXPECT_EQ(TakeErrors().size(), 1u) << step;
        scripts.erase(step);
        TapAndSettle("Onwards");
        EXPECT_EQ(Top(), "Mail") << step;
        GoBack();
    }
}

TEST_F(Navigation, OnlyTheTopIsTickedAndWindowsStillOpenWhileTimeStandsStill) {
    int homeTicks = 0;
    int giftTicks = 0;
    Open("Gift");
    scripts = {{"Home.tick", [&](auto&) { ++homeTicks; }}, {"Gift.tick", [&](auto&) { ++giftTicks; }}};
    StepSeconds(1);
    EXPECT_NEAR(giftTicks, 10, 1);
    FrameTime::SetScale(0);
    GoBack();
    StepSeconds(1);
    EXPECT_EQ(Top(), "Home");
    EXPECT_EQ(homeTicks, 0);
}

TEST_F(Navigation, ManyOpeningsOfACachedWindowLeaveNoMoreObjectsThanOne) {
    Await(CommonLocator::Get<IViewCacheManager>()->CacheView({"ProbeWindow", DisplayableType::Window}));
    const auto liveAfter = [this](int openings) {
        for (int i = 0; i < openings; ++i) {
            Open("Gift");
            TapAndSettle("CloseButton");
        }
        StepSeconds(1);
        return Object::LiveObjectCount();
    };
    const int64_t afterOne = liveAfter(1);
    EXPECT_LE(liveAfter(200), afterOne);
    EXPECT_EQ(root->GetTransform()->Find("Windows")->GetChildCount(), 1);
}

TEST_F(Navigation, APanelsLinkActsForItsLatestHolder) {
    const auto bar = AddPanel("BottomBar")->GetComponent<BottomBar>();
    const auto inbox = root->AddComponent<InboxRedirection>();
    CommonLocator::Get<IUiRedirectionManager>()->RegisterRedirection(inbox);
    const auto home = As<IDisplayableSwitcher>(navigation->GetDisplayedDisplayable());
    Open("Shop");
    const auto shop = As<IDisplayableSwitcher>(navigation->GetDisplayedDisplayable());
    for (const auto& holder : {shop, home, shop}) bar->Acquire(holder);
    steps.clear();

    TapAndSettle("Letters");
    inbox->IsOpen = true;
    TapAndSettle("Letters");
    EXPECT_EQ(Steps(), (Lines{"Shop.lost", "Mail.in!", "Mail.post"}));
    bar->Release(shop);
    EXPECT_TRUE(bar->IsActiveAndEnabled());
    bar->Release(home);
    EXPECT_FALSE(bar->IsActiveAndEnabled());
}

// A screen's own work that ends after it has gone, as what it began when it last gained focus, takes back no panel: the
// bar stays hidden, with no button that leads nowhere.
TEST_F(Navigation, AScreenThatHasGoneTakesNoPanel) {
    const auto bar = AddPanel("BottomBar")->GetComponent<BottomBar>();
    auto& home = dynamic_cast<Asker&>(*navigation->GetDisplayedDisplayable());
    home.TakeBar();
    EXPECT_TRUE(bar->IsActiveAndEnabled());
    scripts = {{"Home.out", [bar](IDisplayableSwitcher& from) { bar->Release(Ref<IDisplayableSwitcher>(&from)); }}};
    Open("Shop");
    EXPECT_FALSE(bar->IsActiveAndEnabled());
    home.TakeBar();
    EXPECT_FALSE(bar->IsActiveAndEnabled()) << "Home has gone";
    GoBack();
    home.TakeBar();
    EXPECT_TRUE(bar->IsActiveAndEnabled()) << "Home is back";
}

TEST_F(Navigation, ThePermissionWindowOpensOnceARunningTransitionHasEnded) {
    navigation->ShowDisplayable<Gift>();
    EXPECT_TRUE(Await(StateExtensions::ShowNotificationPermission(Ref<IViewVortexManager>(navigation),
                                                                  Make<NotificationPermissionParameters>())));
}

TEST_F(Navigation, ListenersRunNewestFirstPastOneThatThrows) {
    EventBuilder events;
    std::string order;
    events.AddListener<GoBackEvent>([&] { order += "A"; });
    events.AddListener<GoBackEvent>([] { throw InvalidOperationException("Broken"); });
    events.AddListener<GoBackEvent>([&](GoBackEvent) { order += "C"; });
    events.AddListener<AbstractEvent>([&] { order += "?"; });
    events.FireEvent<GoBackEvent>();
    EXPECT_EQ(order, "CA");
    EXPECT_EQ(TakeErrors().size(), 1u);
}

/// Hears an event through a method, and can change the observer as it hears it.
struct Hearer : Object {
    void Heard() {
        order += name;
        if (onHeard) std::exchange(onHeard, nullptr)();
    }

    std::string& order;
    std::string name;
    std::function<void()> onHeard;

    Hearer(std::string& order, std::string name) : order(order), name(std::move(name)) {}
};

TEST_F(Navigation, ARaiseGoesOverTheListenersAsTheyWereWhenItBegan) {
    std::string order;
    const auto events = Make<EventBuilder>();
    const auto a = Make<Hearer>(order, "A");
    const auto b = Make<Hearer>(order, "B");
    const auto c = Make<Hearer>(order, "C");
    events->AddListener<GoBackEvent>(a.operator->(), &Hearer::Heard);
    events->AddListener<GoBackEvent>(b.operator->(), &Hearer::Heard);
    // Heard first: it drops A and adds C, which this raise still calls and does not call.
    b->onHeard = [&] {
        events->RemoveListener<GoBackEvent>(a.operator->(), &Hearer::Heard);
        events->AddListener<GoBackEvent>(c.operator->(), &Hearer::Heard);
    };
    events->FireEvent<GoBackEvent>();
    EXPECT_EQ(order, "BA");
    events->FireEvent<GoBackEvent>();
    EXPECT_EQ(order, "BACB");

    // A reset within a raise ends no raise, and the next one finds nobody.
    order.clear();
    c->onHeard = [&] { events->RemoveListeners(); };
    events->FireEvent<GoBackEvent>();
    events->FireEvent<GoBackEvent>();
    EXPECT_EQ(order, "CB");

    // A listener may let go of the observer that calls it.
    Ref<EventBuilder> last = Make<EventBuilder>();
    const Weak<EventBuilder> watched = last;
    last->AddListener<GoBackEvent>(a.operator->(), &Hearer::Heard);
    last->AddListener<GoBackEvent>(b.operator->(), &Hearer::Heard);
    b->onHeard = [&] { last = nullptr; };
    order.clear();
    watched.Lock()->FireEvent<GoBackEvent>();
    EXPECT_EQ(order, "BA");
    EXPECT_FALSE(watched);
}

// The listeners of every event share one list, and each event still reaches only its own, newest first: the same
// method of one owner listens to two events, and is removed from one of them only; one event is cleared alone; and a
// screen that loses focus and gains it again as one of its listeners runs is heard anew once that raise has ended,
// also when the list that the raise held serves its next registration.
TEST_F(Navigation, EachEventReachesOnlyItsOwnListenersThoughTheyShareOneList) {
    std::string order;
    EventBuilder events;
    const auto a = Make<Hearer>(order, "A");
    const auto b = Make<Hearer>(order, "B");
    const auto listen = [&] {
        events.AddListener<GoBackEvent>(a.operator->(), &Hearer::Heard);
        events.AddListener<NextEvent>(b.operator->(), &Hearer::Heard);
        events.AddListener<NextEvent>(a.operator->(), &Hearer::Heard);
        events.AddListener<GoBackEvent>(b.operator->(), &Hearer::Heard);
        events.AddListener<GoFirstCheckpointEvent>([&order] { order += "f"; });
    };
    const auto fire = [&] {
        order.clear();
        events.FireEvent<GoBackEvent>();
        order += "|";
        events.FireEvent<NextEvent>();
        order += "|";
        events.FireEvent<GoFirstCheckpointEvent>();
        return order;
    };
    listen();
    EXPECT_EQ(fire(), "BA|AB|f");
    events.RemoveListener<NextEvent>(a.operator->(), &Hearer::Heard);
    EXPECT_TRUE(events.HasListener<GoBackEvent>(a.operator->(), &Hearer::Heard));
    EXPECT_FALSE(events.HasListener<NextEvent>(a.operator->(), &Hearer::Heard));
    EXPECT_EQ(fire(), "BA|B|f");
    events.Observer::RemoveListeners<GoBackEvent>();
    EXPECT_EQ(fire(), "|B|f");

    events.RemoveListeners();
    listen();
    b->onHeard = [&] {
        events.RemoveListeners();
        listen();
    };
    EXPECT_EQ(fire(), "BA|AB|f");
    events.RemoveListeners();
    listen();
    EXPECT_EQ(fire(), "BA|AB|f");
    EXPECT_TRUE(TakeErrors().empty());
}

// Windows open and close in any order, and each close takes out its own key only.
TEST_F(Navigation, TheRegisterOfOpenWindowsHoldsExactlyTheWindowsThatAreOpen) {
    using Register = WindowControllerRegister;
    for (const char* key : {"A", "B", "C"}) Register::WindowOpened(key);
    Register::WindowTransitionInFinished("B");
    Register::WindowClosed("A");
    Register::WindowOpened("D");
    Register::WindowClosed("C");
    Register::WindowOpened("B");
    EXPECT_FALSE(Register::IsWindowActive("A"));
    EXPECT_TRUE(Register::IsWindowActive("B"));
    EXPECT_FALSE(Register::IsWindowActive("C"));
    EXPECT_TRUE(Register::IsWindowActive("D"));
    Register::WindowClosed("B");
    EXPECT_FALSE(Register::IsWindowActive("B"));
    EXPECT_FALSE(Register::IsWindowTransitionInFinished("B"));
    Register::WindowTransitionInFinished("D");
    Register::ClearActiveWindows();
    EXPECT_FALSE(Register::IsWindowActive("D"));
    EXPECT_TRUE(Register::IsWindowTransitionInFinished("D"));
}

// A window that a screen's event opens and the window's own event closes again, as the battle's skill window at every
// level-up, takes from the heap only what is made for each show: the window, its controller and its event bus, one
// list with room for its listeners, its record in the history and the infos of the two transitions; and for its view,
// which comes back from the pool, its two buttons bound to the new controller, four blocks each, and the searches for
// its close button and its root canvas. The requests that carry the show and the return take nothing, nor the
// screen's listeners, dropped as one of them runs and registered again as the window closes, nor the register of open
// windows.
TEST_F(Navigation, AWindowOpenedAgainTakesOnlyWhatItsShowMakesFromTheHeap) {
    scripts = {{"Home.next", Shows("Gift")},
               {"Gift.next", [](IDisplayableSwitcher& from) { dynamic_cast<Asker&>(from).GoBack(); }}};
    steps.reserve(100);
    const auto tap = [this] {
        dynamic_cast<Asker&>(*navigation->GetDisplayedDisplayable()).Tapped();
        Settle();
        StepSeconds(0.3f);
    };
    const auto openAndClose = [&] {
        tap();
        EXPECT_EQ(navigation->GetDisplayedName(), "Gift");
        tap();
        steps.clear();
    };
    openAndClose();
    openAndClose();
    // The steps' reports are for the console, which keeps no information line in a player's game.
    const auto reports = Diagnostics::SetSink([](Diagnostics::Severity, std::string_view) {});
    const int64_t before = AllocationCount();
    openAndClose();
    const int64_t blocks = AllocationCount() - before;
    Diagnostics::SetSink(reports);
    EXPECT_EQ(navigation->GetDisplayedName(), "Home");
    EXPECT_LE(blocks, 22);
}

TEST_F(Navigation, ListenersRegisteredAgainAfterAResetTakeNoHeap) {
    std::string order;
    EventBuilder events;
    const auto a = Make<Hearer>(order, "A");
    const auto listen = [&] {
        events.AddListener<GoBackEvent>(a.operator->(), &Hearer::Heard);
        events.AddListener<NextEvent>(a.operator->(), [&order] { order += "n"; });
    };
    listen();
    events.RemoveListeners();
    const int64_t before = AllocationCount();
    listen();
    events.FireEvent<GoBackEvent>();
    events.FireEvent<NextEvent>();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(order, "An");
}

}  // namespace
}  // namespace Quorvel
