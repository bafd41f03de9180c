/*
 * Drives the minigame host through its "MinigameState" screen with a recording adapter in place of
 * a real minigame. The fixture registers that adapter for DummyMinigameSettings, and each launch
 * carries a callback that stores what the launcher is told. Tests open the screen, then act as the
 * minigame by calling the adapter's finished callback or firing events on the bus they were
 * handed. The last two tests leave the host aside and check the practice scene and the gold
 * arithmetic directly.
 */
#include "battle/model/GameOverEvent.h"
#include "battle/screen/BattleScreenEvents.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "minigames/host/MinigameAdapters.h"
#include "minigames/host/MinigameState.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Scene.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// Writes down the host's calls, and finishes when the test says so.
class RecordingAdapter final : public IMinigameAdapter {
public:
    const FinishedCallback& Finished() const override { return finished; }
    // Replaces the stored callback outright, so a host that wants to keep an earlier handler has
    // to read it first and call it from its own.
    void Finished(FinishedCallback callback) override { finished = std::move(callback); }
    Task<> Load() override {
        Calls.push_back("load");
        // The call is written down before the throw, so a failed step still shows in Calls. As
        // this is no coroutine, the exception leaves the call itself and not a returned task.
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
    // Name of the step that throws, "load" or "start"; left empty, both succeed.
    std::string FailIn;
};

/// Stands for the screen that a minigame moves on to, and keeps what it was opened with.
struct ProbeController final : ViewController<MinigameView> {
    // Borrows the minigame's view key, so the probe needs no view of its own.
    std::string OnGetViewKey() const override { return "MinigameView"; }
};
struct ProbeScreen final : ExtendedDisplayable<ProbeController> {
    // Static because the screen is made by the factory in its definition and the test holds no
    // pointer to it. The value outlives a test, so it has to be reset before use.
    static inline std::optional<int32_t> shown;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        shown = info->GetData<int32_t>();
        return CompletedTask();
    }
};

// The arguments of one call to the launcher's callback; the number of these stored is the number
// of reports made.
struct Completion {
    MinigameResult Result;
    Ref<MinigameLaunchParams> Launch;
    Ref<IMinigameUserData> UserData;
};

class MinigameHost : public UiTest {
protected:
    MinigameHost() {
        RegisterMinigameHost();
        // The factory reads the adapter member when a launch asks for it, so a test may swap in a
        // fresh adapter before opening the screen. It also keeps the launch and the event bus for
        // the test to use.
        MinigameAdapters::Register<DummyMinigameSettings>(
            [this](const Ref<MinigameLaunchParams>& launch, const Ref<EventBuilder>& events) -> Ref<IMinigameAdapter> {
                launched = launch;
                bus = events;
                return adapter;
            });
    }
    // The registered factory captures this fixture, so it must not stay registered once the
    // fixture is gone.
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

// Settings of a kind that no adapter runs, or none, end the launch at once with an error result; the log names the
// settings' kind, and nothing where there are none.
TEST_F(MinigameHost, AKindThatNoAdapterRunsEndsAtOnceWithAnError) {
    const struct {
        Ref<IMinigameSettings> settings;
        std::string logged;
    } cases[] = {{Make<GatesMinigameSettings>(), "for settings GatesMinigameSettings"}, {nullptr, "for settings "}};
    // Both rows share one fixture, hence the clearing of completions at the start of each.
    for (const auto& [settings, logged] : cases) {
        completions.clear();
        const auto launch = Launch(settings);
        Open("MinigameState", Boxed(Ref<Quorvel::Object>(launch)));
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        // Under the step that found no adapter.
        EXPECT_TRUE(errors[0].starts_with("MinigameViewController::CreateMinigameManager: ")) << errors[0];
        const std::string message = "Minigame builder failed to create a manager " + logged;
        const size_t at = errors[0].find(message);
        ASSERT_NE(at, std::string::npos) << errors[0];
        // Finding the message is not enough: with null settings it ends in "for settings ", which
        // would also match a line that goes on to name a kind. Only the end of the text or a new
        // line may follow.
        const std::string after = errors[0].substr(at + message.size());
        EXPECT_TRUE(after.empty() || after[0] == '\n') << errors[0];
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0].Result, (MinigameResult{MinigameOutcome::Error, 0, 0}));
        EXPECT_EQ(completions[0].Launch, launch);
        EXPECT_FALSE(completions[0].UserData);
        EXPECT_TRUE(adapter->Calls.empty());
    }
}

TEST_F(MinigameHost, TheAdapterLoadsAndStartsAndItsResultReachesTheLauncherBeforeItCloses) {
    const auto launch = Launch(Make<DummyMinigameSettings>());
    bool earlierHeard = false;
    // Set before the screen opens, so that the host meets a handler already in place when it adds
    // its own.
    adapter->finished = [&](const MinigameResult&, const Ref<IMinigameUserData>&) { earlierHeard = true; };
    Open("MinigameState", Boxed(Ref<Quorvel::Object>(launch)));
    EXPECT_EQ(Top(), "MinigameState");
    EXPECT_EQ(launched, launch);
    EXPECT_EQ(adapter->Calls, (std::vector<std::string>{"load", "start"}));
    EXPECT_TRUE(completions.empty());

    const auto userData = Make<GatesMinigameUserData>();
    // Nothing is awaited after this call: the report to the launcher and the closing of the
    // adapter are both expected by the time it returns.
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
        // A fresh adapter for each step, so neither the recorded calls nor the callback of the
        // previous launch carry over.
        adapter = Make<RecordingAdapter>();
        adapter->FailIn = step;
        Open("MinigameState", Boxed(Ref<Quorvel::Object>(Launch(Make<DummyMinigameSettings>()))));
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("MinigameViewController::OnTransitionIn")) << errors[0];
        // These words are common to the messages thrown by both steps, so one check serves either.
        EXPECT_NE(errors[0].find("is not there"), std::string::npos) << errors[0];
        ASSERT_EQ(completions.size(), 1u) << "The launcher hears of the failure, or a won stage is never paid.";
        EXPECT_EQ(completions[0].Result, (MinigameResult{MinigameOutcome::Error, 0, 0}));
        EXPECT_FALSE(completions[0].UserData);
        EXPECT_EQ(adapter->Calls.back(), "close");

        // The failed adapter still holds a callback, and a victory sent through it must not add a
        // second completion to the error already reported.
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
    // Fired with no transition registered, which has to end in one logged error.
    bus->FireEvent(MinigameTransitionEvent{});
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << "An event without a transition fails.";
    EXPECT_NE(errors[0].find("transition"), std::string::npos) << errors[0];

    MinigameTransitionEvent event;
    // The target screen's key and the data for it; the boxed 7 is what ProbeScreen reads back from
    // its transition info.
    event.RegisterTransition("ProbeScreen", Boxed(7));
    bus->FireEvent(event);
    // The probe is checked only after the screen change has been let run to its end.
    Settle();
    EXPECT_EQ(Top(), "ProbeScreen");
    EXPECT_EQ(ProbeScreen::shown, 7);
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

struct PracticeReports final : IDummyMinigameCallbacks {
    void OnMinigameFinished(bool victory, int32_t score, int32_t kills) override {
        reports.push_back({victory, score, kills});
    }
    // A list and not a single value, so that a repeated report shows up as a second entry.
    std::vector<std::tuple<bool, int32_t, int32_t>> reports;
};

TEST_F(MinigameHost, ThePracticeGameScoresItsPicksAndItsContinueButtonReportsOnce) {
    RegisterMinigameAdapters();
    const auto scene = Assets::LoadScene("Practice");
    ASSERT_TRUE(scene);
    const auto manager = SceneObject::FindWithTag("PracticeManager")->GetComponent<DummyMinigameManager>();
    const auto reports = Make<PracticeReports>();
    manager->StartMinigame(reports);
    Step();
    const auto interactable = std::ranges::count_if(manager->choiceButtons,
                                                    [](const auto& option) { return option.button->IsInteractable(); });
    EXPECT_EQ(interactable, 2) << "Two of the four buttons take a pick.";
    Screenshot("practice_start");
    // The score is kept whole: this pick of 2.5 leaves it at 3. The next, passed with false, adds
    // its 3 to make 6.
    manager->OnOperationSelected(0, 2.5f, true);
    EXPECT_EQ(manager->CurrentScore(), 3);
    manager->OnOperationSelected(1, 3, false);
    EXPECT_EQ(manager->CurrentScore(), 6);
    // Starts at 2 because two cycles are already spent. Each pick adds 1, so the eight that remain
    // take the score from 6 to the 14 reported below.
    for (int turn = 2; turn < DummyMinigameManager::TOTAL_CYCLES; ++turn) manager->OnOperationSelected(0, 1, false);
    EXPECT_EQ(manager->RemainingCycles(), 0);
    Step(3);
    Screenshot("practice_end");
    TapAndSettle("Continue");
    EXPECT_FALSE(IsShowing("Continue")) << "The button goes with its first tap.";
    // Clicks the button object directly, since it is no longer on screen to be tapped.
    manager->continueButton->Click();
    ASSERT_EQ(reports->reports.size(), 1u) << "A second tap must not finish the battle twice.";
    EXPECT_EQ(reports->reports[0], std::make_tuple(true, 14, 0));
    scene->Unload();
}

// The multiplier is the whole part of the first number over the second: 500 / 200 is 2.5 and gives
// 2, while a limit of 0 gives 0 instead of a division. ResultOf then multiplies the gold, 130 * 2
// = 260, on a loss too, and passes the 41 kills on unscaled.
TEST_F(MinigameHost, AStagePlayedAsTheMinigameScoresItsGoldByTheWholeShareOfTheLimit) {
    EXPECT_FLOAT_EQ(StageMinigameAdapter::GoldMultiplier(500, 200), 2);
    EXPECT_FLOAT_EQ(StageMinigameAdapter::GoldMultiplier(500, 0), 0);
    GameOverEvent outcome;
    outcome.Victory = false;
    outcome.GoldCollected = 130;
    outcome.TotalKills = 41;
    EXPECT_EQ(StageMinigameAdapter::ResultOf(outcome, 2), (MinigameResult{MinigameOutcome::Loss, 260, 41}));
}

}  // namespace
}  // namespace Tarnwick
