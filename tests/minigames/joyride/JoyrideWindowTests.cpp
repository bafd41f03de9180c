#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/launch/EndGameParameters.h"
#include "game/launch/MinigameLaunchParams.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "minigames/host/MinigameState.h"
#include "minigames/joyride/JoyrideResultWindows.h"
#include "minigames/joyride/JoyrideWindow.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {
namespace {

/// The round as the test sets it; the server's answers to an entry and a claim are the test's too.
class FakeJoyride final : public IJoyrideApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { return CompletedTask(); }
    Task<bool> Entry() override {
        ++EntryCalls;
        co_await entryAnswer.GetTask();
        if (Entries >= Definition->EntryLimit) co_return false;
        ++Entries;
        co_return true;
    }
    Task<Ref<ClaimJoyrideDataResult>> ClaimReward(int32_t value) override {
        Claims.push_back(value);
        const auto result = Make<ClaimJoyrideDataResult>();
        if (!ClaimRefusal.empty()) result->Error = ClaimRefusal;
        co_return result;
    }
    Task<Ref<ClaimJoyrideDataResult>> DoubleReward(int32_t value) override {
        const auto result = Make<ClaimJoyrideDataResult>();
        if (!DoubleRefusal.empty()) {
            result->Error = DoubleRefusal;
            co_return result;
        }
        const auto gold = Make<CurrencyTransactionDefinition>();
        gold->Amount = value;
        result->Reward.push_back(gold);
        co_return result;
    }
    bool HasFreeEntry() const override { return Entries < Definition->EntryLimit || Left <= TimeSpan::FromSeconds(1); }
    int32_t GetEntries() const override { return Entries; }
    TimeSpan GetTimeToNextRound() const override { return Left; }
    Ref<IJoyrideDefinition> GetCurrentDefinition() const override { return Definition; }
    std::vector<Ref<IMinigameUserData>> GetMinigamesData() const override { return {}; }
    Task<> UpdateMinigamesData(Ref<IMinigameUserData>) override { return CompletedTask(); }
    void ResetData() override {
        Entries = 0;
        Left = TimeSpan::FromHours(6);
    }

    Ref<JoyrideDefinition> Definition;
    int32_t Entries = 0;
    TimeSpan Left = TimeSpan::FromMinutes(10);
    int EntryCalls = 0;
    std::vector<int32_t> Claims;
    /// The server's refusal of the next claims, and of the next doubled claims, when set.
    std::string ClaimRefusal;
    std::string DoubleRefusal;
    /// While it is pending, an entry waits for it.
    TaskCompletionSource<bool> entryAnswer = [] {
        TaskCompletionSource<bool> done;
        done.SetResult(true);
        return done;
    }();
};

/// Takes the place of the minigame screen and keeps what it was opened with.
struct ProbeController final : ViewController<MinigameView> {
    std::string OnGetViewKey() const override { return "MinigameView"; }
};
struct MinigameProbe final : ExtendedDisplayable<ProbeController> {
    static inline std::vector<Ref<MinigameLaunchParams>> opened;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        opened.push_back(info->GetData<MinigameLaunchParams>());
        return CompletedTask();
    }
};

struct HomeProbe final : ExtendedDisplayable<ProbeController> {
    static inline std::vector<Ref<JoyrideResultData>> results;
    static inline std::vector<Ref<EndGameParameters>> ends;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        results.push_back(info->GetData<JoyrideResultData>());
        ends.push_back(info->GetData<EndGameParameters>());
        return CompletedTask();
    }
};

class Joyride : public UiTest {
protected:
    Joyride() {
        RegisterGameWidgets();
        RegisterJoyrideWindow();
        RegisterJoyrideResultWindows();
        RegisterTypes<MinigameView>();
        DeclareDisplayable(DisplayableDefinition{"MinigameState", {.Type = DisplayableType::Screen}, [] {
                                                     return Ref<IDisplayable>(Make<MinigameProbe>());
                                                 }});
        DeclareDisplayable(DisplayableDefinition{
            "MainState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<HomeProbe>()); }});
        MinigameProbe::opened.clear();
        HomeProbe::results.clear();
        HomeProbe::ends.clear();
        const auto reward = tables.Add<RewardTableDefinition>(901, "Joyride_Gold");
        const auto row = Make<RewardRowDefinition>();
        row->Min = row->Max = 100;
        reward->RewardRowDefinitions.push_back(row);
        const auto minigame = tables.Add<MinigameDefinition>(1, "GateRun");
        minigame->Settings = Make<GatesMinigameSettings>();
        joyride->Definition = tables.Add<JoyrideDefinition>(1, "GateJoyride");
        joyride->Definition->EntryLimit = 3;
        joyride->Definition->Periodicity = TimeSpan::FromHours(6);
        joyride->Definition->Minigame = 1;
        joyride->Definition->Reward = 901;
        CommonLocator::Register<IJoyrideApi>(Ref<IJoyrideApi>(joyride));
    }

    AppServices services;
    TestTables tables;
    Ref<FakeJoyride> joyride = Make<FakeJoyride>();
};

TEST_F(Joyride, ShowsTheRewardAndTheRunsLeftAndStartsARunForTheBaseReward) {
    joyride->Entries = 1;
    Open("JoyrideWindow");
    EXPECT_TRUE(IsShowing("100"));
    EXPECT_TRUE(IsShowing("Runs left:"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    TapAndSettle("Run");
    ASSERT_EQ(MinigameProbe::opened.size(), 1u);
    const auto launch = MinigameProbe::opened[0];
    EXPECT_EQ(launch->InputScore, 100);
    EXPECT_EQ(launch->ScoreLimit, 100);
    EXPECT_FALSE(launch->ShowGameEndScreen);
    EXPECT_EQ(joyride->Entries, 2);

    // Coefficient 1: the score is paid as it stands, and the home screen shows what was paid.
    launch->OnCompleted(MinigameResult{MinigameOutcome::Victory, 150, 0}, launch, nullptr);
    Settle();
    EXPECT_EQ(joyride->Claims, (std::vector<int32_t>{150}));
    ASSERT_FALSE(HomeProbe::results.empty());
    ASSERT_TRUE(HomeProbe::results.back());
    EXPECT_EQ(HomeProbe::results.back()->GoldReward, 150);
}

// "Runs left: 3 / 3" reads with an even space between the caption, the count, the slash and the limit, each text
// measured by its ink as its alignment sets it in its place.
TEST_F(Joyride, TheRunsLeftReadWithEvenSpaces) {
    joyride->Entries = 1;
    Open("JoyrideWindow");
    const auto row = SceneNode::FindAnywhere<JoyrideView>()->GetTransform()->Find("Frame/Entries");
    std::vector<std::pair<float, float>> inks;
    for (const auto name : {"Label", "Left", "Slash", "Max"}) {
        const auto part = row->Find(name);
        const auto label = part->GetSceneObject()->GetComponent<Label>();
        const auto rect = RectTransform::Of(*part);
        const Rect shown = rect->GetScreenRect();
        const float ink = label->GetPreferredWidth() * shown.width / rect->GetSize().x;
        const auto horizontal = static_cast<int32_t>(label->GetAlignment()) & 0xFF;
        const float start = horizontal == 1   ? shown.x
                            : horizontal == 4 ? shown.Max().x - ink
                                              : shown.Center().x - ink / 2;
        inks.emplace_back(start, start + ink);
    }
    for (size_t i = 1; i + 1 < inks.size(); ++i)
        EXPECT_NEAR(inks[i].first - inks[i - 1].second, inks[i + 1].first - inks[i].second, 2.f)
            << "The spaces on either side of text " << i;
}

// A claim that the server refuses is logged with the server's reason under the run's end, and the player goes home
// with no reward to show.
TEST_F(Joyride, AClaimThatTheServerRefusesIsLoggedAndGoesHomeWithNoReward) {
    Open("JoyrideWindow");
    TapAndSettle("Run");
    ASSERT_EQ(MinigameProbe::opened.size(), 1u);
    joyride->ClaimRefusal = "The round has no run left";
    const auto launch = MinigameProbe::opened[0];
    launch->OnCompleted(MinigameResult{MinigameOutcome::Victory, 150, 0}, launch, nullptr);
    Settle();
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("JoyrideWindow::OnMinigameFinished"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("OnMinigameFinished.OnMinigameFinished"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("The round has no run left"), std::string::npos) << errors[0];
    ASSERT_FALSE(HomeProbe::results.empty());
    EXPECT_FALSE(HomeProbe::results.back()) << "Home with no reward to show";
}

TEST_F(Joyride, ARunThatTheServerRefusesStartsNothingAndTheWindowStays) {
    // The last second of the round: the client counts the run as free, the server has none left.
    joyride->Entries = 3;
    joyride->Left = TimeSpan::FromMilliseconds(500);
    Open("JoyrideWindow");
    TapAndSettle("Run");
    EXPECT_EQ(joyride->EntryCalls, 1);
    EXPECT_TRUE(MinigameProbe::opened.empty()) << "A refused entry must not launch a run that can only fail.";
    EXPECT_EQ(Top(), "JoyrideWindow");
}

TEST_F(Joyride, ADoubleTapOnStartSpendsOneRunAndLaunchesOnce) {
    joyride->entryAnswer = TaskCompletionSource<bool>();
    Open("JoyrideWindow");
    Tap("Run");
    Step();
    Tap("Run");
    Step();
    joyride->entryAnswer.SetResult(true);
    Settle();
    EXPECT_EQ(joyride->EntryCalls, 1);
    EXPECT_EQ(MinigameProbe::opened.size(), 1u);
}

TEST_F(Joyride, WithNoRunLeftStartIsDisabledUntilTheRoundRollsOver) {
    joyride->Entries = 3;
    Open("JoyrideWindow");
    EXPECT_TRUE(IsShowing("Next runs in"));
    TapAndSettle("Run");
    EXPECT_EQ(joyride->EntryCalls, 0);
    joyride->Left = TimeSpan::FromSeconds(-1);
    Step(12);
    EXPECT_EQ(joyride->Entries, 0) << "The round that ended was rolled over in the cache.";
    TapAndSettle("Run");
    EXPECT_EQ(joyride->EntryCalls, 1);
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

TEST_F(Joyride, TheVictoryWindowShowsTheGoldAndASecondTapOnClaimGoesHomeOnce) {
    Open("JoyrideVictoryWindow", Boxed(Ref<Quorvel::Object>(Make<JoyrideResultData>(180))));
    EXPECT_TRUE(IsShowing("180"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    const auto view = Showing<JoyrideVictoryView>();
    ASSERT_TRUE(view && view->ClaimButton);
    Tap("Claim");
    // The window goes with the first tap; a second press that was already on its way lands on the button all the same.
    view->ClaimButton->Clicked();
    Settle();
    EXPECT_EQ(HomeProbe::results.size(), 1u);
}

// A doubled claim that the server refuses is logged under the victory window's own name, says so in a toast and
// leaves the gold as it was, so that the player can still claim it or try again; one that it pays shows the sum and
// goes home with it.
TEST_F(Joyride, ARefusedDoubleKeepsTheGoldAndAPaidOneGoesHomeWithTheSum) {
    Open("JoyrideVictoryWindow", Boxed(Ref<Quorvel::Object>(Make<JoyrideResultData>(180))));
    const auto view = Showing<JoyrideVictoryView>();
    ASSERT_TRUE(view && view->DoubleRewardButton);
    joyride->DoubleRefusal = "The round's doubles are spent";
    view->DoubleRewardButton->AdWatched(nullptr);
    Settle();
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("JoyrideVictoryWindow::DoubleReward:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("The round's doubles are spent"), std::string::npos) << errors[0];
    EXPECT_TRUE(IsShowing("Failed to claim reward"));
    EXPECT_TRUE(IsShowing("180"));

    joyride->DoubleRefusal.clear();
    view->DoubleRewardButton->AdWatched(nullptr);
    Settle();
    EXPECT_TRUE(IsShowing("360"));
    TapAndSettle("Claim");
    ASSERT_EQ(HomeProbe::ends.size(), 1u);
    ASSERT_TRUE(HomeProbe::ends[0]);
    EXPECT_EQ(HomeProbe::ends[0]->GoldAmount, 360);
    EXPECT_TRUE(HomeProbe::ends[0]->Victory);
}

// The joyride's windows stand whole in the first frame that shows them, and are gone in the frames right after the
// tap that closes them: no fade or pop either way.
TEST_F(Joyride, EachWindowStandsWholeAtOnceAndGoesAtOnce) {
    const struct {
        const char* name;
        int32_t gold;
        const char* close;
    } cases[] = {{"JoyrideWindow", 0, "CloseButton"},
                 {"JoyrideVictoryWindow", 180, "Claim"},
                 {"JoyrideDefeatWindow", 0, "Back"}};
    for (const auto& [name, gold, close] : cases) {
        navigation->ShowDisplayable<EmptyState>();
        Settle();
        navigation->ShowDisplayable(name,
                                    gold > 0 ? Boxed(Ref<Quorvel::Object>(Make<JoyrideResultData>(gold))) : Boxed());
        Ref<AWindowView> view;
        ASSERT_TRUE(StepUntil([&] {
            view = Showing<AWindowView>();
            return view != nullptr;
        })) << name;
        const auto group = view->GetComponent<CanvasGroup>();
        const auto frame = view->GetTransform()->Find("Frame");
        ASSERT_TRUE(group && frame) << name;
        EXPECT_EQ(group->GetAlpha(), 1.f) << name;
        EXPECT_EQ(frame->GetLocalScale().x, 1.f) << name;
        Settle();

        Tap(close);
        Step(3);
        EXPECT_FALSE(view->GetSceneObject()->IsActiveInHierarchy()) << name << " goes at once";
        Settle();
    }
}

}  // namespace
}  // namespace Tarnwick
