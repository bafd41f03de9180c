#include "battle/screen/BattleScreenEvents.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "minigames/host/MinigameState.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// Writes down the host's calls, and finishes when the test says so.
class RecordingAdapter final : public IMinigameAdapter {
public:
    const FinishedCallback& Finished() const override { return finished; }
    void Finished(FinishedCallback callback) override { finished = std::move(callback); }
    Task<> Load() override {
        Calls.push_back("load");
        if (FailIn == "load") throw InvalidOperationException("The scene is not there");
        return CompletedTask();
    }
    Task<> Start() override {
        Calls.push_back("start");
        if (FailIn == "start") throw InvalidOperationException("The stage is not there");
        return CompletedTask();
    }
    Task<> Close() override {
        Calls.push_back("close");
        return CompletedTask();
    }

    FinishedCallback finished;
    std::vector<std::string> Calls;
    std::string FailIn;
};

/// Stands for the screen that a minigame moves on to, and keeps what it was opened with.
struct ProbeController final : ViewController<MinigameView> {
    std::string OnGetViewKey() const override { return "MinigameView"; }
};
struct ProbeScreen final : ExtendedDisplayable<ProbeController> {
    static inline std::optional<int32_t> shown;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        shown = info->GetData<int32_t>();
        return CompletedTask();
    }
};

struct Completion {
    MinigameResult Result;
    Ref<MinigameLaunchParams> Launch;
    Ref<IMinigameUserData> UserData;
};

class MinigameHost : public UiTest {
protected:
    MinigameHost() {
        RegisterMinigameHost();
        MinigameAdapters::Register<DummyMinigameSettings>(
            [this](const Ref<MinigameLaunchParams>& launch, const Ref<EventBuilder>& events) -> Ref<IMinigameAdapter> {
                launched = launch;
                bus = events;
                return adapter;
            });
    }
    ~MinigameHost() override { MinigameAdapters::Clear(); }

    Ref<MinigameLaunchParams> Launch(Ref<IMinigameSettings> settings) {
        return Make<MinigameLaunchParams>(
            std::move(settings), std::nullopt, 150, true, nullptr,
            [this](const MinigameResult& result, const Ref<MinigameLaunchParams>& launch,
                   const Ref<IMinigameUserData>& userData) { completions.push_back({result, launch, userData}); },
            150);
    }

    AppServices services;
    Ref<RecordingAdapter> adapter = Make<RecordingAdapter>();
    Ref<MinigameLaunchParams> launched;
    Ref<EventBuilder> bus;
    std::vector<Completion> completions;
};

TEST_F(MinigameHost, AKindThatNoAdapterRunsEndsAtOnceWithAnError) {
    const auto launch = Launch(Make<GatesMinigameSettings>());
    Open("MinigameState", Boxed(Ref<Quorvel::Object>(launch)));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Minigame builder failed to create a manager for settings GatesMinigameSettings"),
              std::string::npos)
        << errors[0];
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].Result, (MinigameResult{MinigameOutcome::Error, 0, 0}));
    EXPECT_EQ(completions[0].Launch, launch);
    EXPECT_FALSE(completions[0].UserData);
    EXPECT_TRUE(adapter->Calls.empty());
}

TEST_F(MinigameHost, TheAdapterLoadsAndStartsAndItsResultReachesTheLauncherBeforeItCloses) {
    const auto launch = Launch(Make<DummyMinigameSettings>());
    bool earlierHeard = false;
    adapter->finished = [&](const MinigameResult&, const Ref<IMinigameUserData>&) { earlierHeard = true; };
    Open("MinigameState", Boxed(Ref<Quorvel::Object>(launch)));
    EXPECT_EQ(Top(), "MinigameState");
    EXPECT_EQ(launched, launch);
    EXPECT_EQ(adapter->Calls, (std::vector<std::string>{"load", "start"}));
    EXPECT_TRUE(completions.empty());

    const auto userData = Make<GatesMinigameUserData>();
    adapter->finished(MinigameResult{MinigameOutcome::Victory, 40, 12}, userData);
    EXPECT_TRUE(earlierHeard) << "The host's handler is kept beside the adapter's own.";
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].Result, (MinigameResult{MinigameOutcome::Victory, 40, 12}));
    EXPECT_EQ(completions[0].UserData, userData);
    EXPECT_EQ(adapter->Calls.back(), "close");
}

TEST_F(MinigameHost, AMinigameThatFailsToLoadOrStartReportsOneErrorAndALaterFinishIsIgnored) {
    for (const std::string step : {"load", "start"}) {
        SCOPED_TRACE(step);
        completions.clear();
        adapter = Make<RecordingAdapter>();
        adapter->FailIn = step;
        Open("MinigameState", Boxed(Ref<Quorvel::Object>(Launch(Make<DummyMinigameSettings>()))));
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is not there"), std::string::npos) << errors[0];
        ASSERT_EQ(completions.size(), 1u) << "The launcher hears of the failure, or a won stage is never paid.";
        EXPECT_EQ(completions[0].Result, (MinigameResult{MinigameOutcome::Error, 0, 0}));
        EXPECT_FALSE(completions[0].UserData);
        EXPECT_EQ(adapter->Calls.back(), "close");

        adapter->finished(MinigameResult{MinigameOutcome::Victory, 40, 0}, nullptr);
        EXPECT_EQ(completions.size(), 1u);
    }
}

TEST_F(MinigameHost, AMinigameMovesTheScreenOnThroughTheTransitionThatItRegistered) {
    DeclareDisplayable(DisplayableDefinition{
        "ProbeScreen", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<ProbeScreen>()); }});
    ProbeScreen::shown.reset();
    Open("MinigameState", Boxed(Ref<Quorvel::Object>(Launch(Make<DummyMinigameSettings>()))));
    ASSERT_TRUE(bus);
    bus->FireEvent(MinigameTransitionEvent{});
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "An event without a transition fails.";
    EXPECT_NE(errors[0].find("transition"), std::string::npos) << errors[0];

    MinigameTransitionEvent event;
    event.RegisterTransition("ProbeScreen", Boxed(7));
    bus->FireEvent(event);
    Settle();
    EXPECT_EQ(Top(), "ProbeScreen");
    EXPECT_EQ(ProbeScreen::shown, 7);
}

}  // namespace
}  // namespace Tarnwick
