#include <gmock/gmock.h>

#include "app/Modules.h"
#include "battle/model/GameOverEvent.h"
#include "battle/screen/BattleState.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/account/ReviewAppManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/redirections/GameRedirections.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/assets/Assets.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/Settings.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "screens/main/ChapterRoadProgressVisualization.h"
#include "screens/main/MainState.h"
#include "screens/main/MainView.h"
#include "screens/main/MainViewAnimators.h"
#include "screens/main/ProgressRoadView.h"
#include "screens/main/UnlockOverlays.h"
#include "services/texts/ITextsApi.h"
#include "support/framework/FrameworkTest.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/connection/ConnectionNotification.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Panels.h"
#include "ui/navigation/EmptyState.h"
#include "ui/navigation/IViewVortexManager.h"
#include "ui/navigation/TransitionInfo.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {
namespace {

/// The game's own unlocks, except that the first look for new ones fails.
class FailingOnceUnlocks final : public IProgressionUnlockApi {
public:
    explicit FailingOnceUnlocks(Ref<IProgressionUnlockApi> real) : real(std::move(real)) {}

    Task<Ref<Result>> Load(std::vector<int64_t> owned) override { return real->Load(std::move(owned)); }
    UnlockableState GetUnlockableState(const Ref<IUnlockable>& feature) const override {
        return real->GetUnlockableState(feature);
    }
    Ref<UnlockableDefinition> GetUnlockableDefinition(const Ref<IUnlockable>& feature) const override {
        return real->GetUnlockableDefinition(feature);
    }
    Task<std::vector<Ref<UnlockableDefinition>>> CheckAndUnlockFeatures() override {
        if (std::exchange(failNext, false)) throw InvalidOperationException("The unlocks could not be read.");
        return real->CheckAndUnlockFeatures();
    }
    Task<> CheckAndUnlockFeaturesCheat(std::optional<std::vector<RequestUnlockData>> list) override {
        return real->CheckAndUnlockFeaturesCheat(std::move(list));
    }
    void SetUnlockableState(const Ref<UnlockableDefinition>& definition, UnlockableState state) override {
        real->SetUnlockableState(definition, state);
    }
    void MarkAsSeen(const Ref<UnlockableDefinition>& definition) override { real->MarkAsSeen(definition); }
    Task<Ref<Result>> MarkAsSeenCutscene(Ref<UnlockableDefinition> definition) override {
        return real->MarkAsSeenCutscene(std::move(definition));
    }
    Task<Ref<Result>> MarkAsSeenCutscene(int64_t id) override { return real->MarkAsSeenCutscene(id); }
    void Update() override { real->Update(); }
    void OnQuit() override { real->OnQuit(); }
    void OnPause(bool paused) override { real->OnPause(paused); }

    bool failNext = true;

private:
    std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>& states) const override {
        std::vector<Ref<IUnlockable>> all;
        for (const auto& feature : real->GetAllUnlockedFeatures<IUnlockable>(states)) all.push_back(feature);
        return all;
    }

    Ref<IProgressionUnlockApi> real;
};

/// The whole game from its start, offline, on a stepped clock and with no window.
class HomeScreen : public InterfaceTest {
protected:
    HomeScreen() { RegisterModules(); }
    ~HomeScreen() override { ResetFramework(); }

    /// Levels are given through the server's development actions.
    const Settings::Override cheats{"developer.cheats", "true"};

    /// The desktop has neither of the phone's sign-in plugins nor a message handler of its own; nothing else may fail.
    void TearDown() override {
        for (const auto& error : TakeErrors()) {
            EXPECT_THAT(error, testing::AnyOf(testing::HasSubstr("Android Login initialization failed"),
                                              testing::HasSubstr("no sub message handlers")));
        }
        InterfaceTest::TearDown();
    }

    static std::string Displayed() {
        const auto navigation = CommonLocator::TryGet<IViewVortexManager>();
        return navigation ? navigation->GetDisplayedName() : std::string();
    }
    static bool Shows(const std::string& name) { return Displayed() == name; }
    static UnlockableState StateOf(Unlockable feature) {
        const auto key = Make<UnlockableEnum>();
        key->Unlockable = feature;
        return CommonLocator::Get<IProgressionUnlockApi>()->GetUnlockableState(key);
    }
    /// Leaves the home screen for the chapter list and comes back, which runs the post-entry flow again.
    void ReEnterHome() {
        Tap("Chapters");
        ASSERT_TRUE(StepUntil([] { return Shows("StageSelectionState"); }, 5));
        Tap("Back");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
    }
    static Ref<ChapterRoadProgressVisualization> Chapter() {
        return SceneNode::FindAnywhere<ChapterRoadProgressVisualization>();
    }

    /// A new player starts in the tutorial battle; the test ends it in a victory, and the player goes home from the
    /// victory window.
    /// `whileLevelUp` runs on each step while the level-up window shows.
    void StartToHome(const std::function<void()>& beforeHome = {}, bool settleAtHome = true,
                     const std::function<void()>& whileLevelUp = {}) {
        // The second level opens the upgrade yard, whose own tutorial these tests leave aside.
        WinTheTutorialAndGoHome([&] {
            Await(CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorial("Menu"));
            if (beforeHome) beforeHome();
        });
        // The first win asks, in the game's own window, whether the game may send notifications.
        ASSERT_TRUE(StepUntil([] { return Shows("NotificationPermissionWindow"); }, 5));
        gemsBeforeLevelUp = CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(2)->Amount;
        StepSeconds(1);
        EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
        Screenshot("home_notifications");
        Tap("Not now");
        // The tutorial's experience brings the second level, which the home screen celebrates next.
        ASSERT_TRUE(StepUntil([] { return Shows("LevelUpWindow"); }, 5));
        for (int step = 0; step < 60; ++step) {
            if (whileLevelUp) whileLevelUp();
            Step();
        }
        Screenshot("home_level_up");
        Tap("LevelUpWindow");
        CloseTheLevelsReward();
        // The yard's unlock scene, which a tap sends away.
        ASSERT_TRUE(StepUntil([this] { return IsShowing("Return"); }, 5));
        ASSERT_TRUE(StepUntil(
            [this] {
                if (IsShowing("Return")) Tap("Return");
                return StateOf(Unlockable::UpgradePath) == UnlockableState::Seen &&
                       !SceneNode::FindAnywhere<MainView>()->FtueCover->IsActiveSelf() && !IsShowing("Return");
            },
            10));
        if (settleAtHome) StepSeconds(1);
    }

    /// The level-up goes on to the reward window, which a tap closes with it.
    void CloseTheLevelsReward() {
        ASSERT_TRUE(StepUntil([] { return Shows("RewardWindow"); }, 5));
        StepSeconds(1);
        Tap("RewardWindow");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
    }

    /// The wallet's gems on arrival home, before the level-up pays its own.
    int32_t gemsBeforeLevelUp = -1;

    void WinTheTutorialAndGoHome(const std::function<void()>& beforeHome) {
        Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
        ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
        // The tutorial battle opens with three lines of dialogue, which hold its entry until they are tapped through.
        for (int line = 0; line < 3; ++line) {
            ASSERT_TRUE(StepUntil([this] { return IsShowing("NextButton"); }, 10));
            Tap("NextButton");
            StepSeconds(0.5);
        }
        StepSeconds(3);
        const auto battle = Cast<BattleState>(CommonLocator::Get<IViewVortexManager>()->GetDisplayedDisplayable());
        const auto outcome = Make<GameOverEvent>();
        outcome->Victory = true;
        outcome->FirstVictory = true;
        outcome->Completion = 1;
        // The battle reports the chapter and stage numbers that it was launched with, as the director does.
        outcome->ChapterLevel = 1;
        outcome->StageLevel = battle->Controller()->BattleParams->StageOrder;
        outcome->StageDefinitionId = CommonLocator::Get<IStageApi>()->ActiveStage()->Stage.DefinitionId;
        if (beforeHome) beforeHome();
        battle->GameOver(*outcome);
        // The victory window pays, and its main button leads home.
        ASSERT_TRUE(StepUntil([] { return Shows("VictoryWindow"); }, 10));
        StepSeconds(1);
        Screenshot("victory_after_tutorial");
        Tap("ConfirmButton");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 10));
    }
};

TEST_F(HomeScreen, OnceTheLevelUpClosesTheTopBarShowsTheWalletAndTheScreenTakesInput) {
    std::vector<std::string> gemsShownWithTheWindow;
    StartToHome({}, false, [&] {
        const auto bar = SceneNode::FindAnywhere<TopBarController>();
        gemsShownWithTheWindow.push_back(
            bar->HardCurrency->GetTransform()->Find("Amount")->GetComponent<Label>()->GetText());
    });
    ASSERT_FALSE(gemsShownWithTheWindow.empty());
    EXPECT_THAT(gemsShownWithTheWindow, testing::Each(std::to_string(gemsBeforeLevelUp)))
        << "The level-up's gems must not show before its window has closed";
    const auto gems = CommonLocator::Get<ICurrencyApi>()->GetCurrencyByDefinitionId(2)->Amount;
    const auto bar = SceneNode::FindAnywhere<TopBarController>();
    ASSERT_TRUE(bar);
    Step();
    EXPECT_EQ(bar->HardCurrency->GetTransform()->Find("Amount")->GetComponent<Label>()->GetText(), std::to_string(gems))
        << "The level-up's gems must show as soon as its window has closed";
    EXPECT_NO_THROW(Tap("MainView/Battle")) << "The home screen is covered although nothing runs over it";
    EXPECT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
}

TEST_F(HomeScreen, OnArrivalAfterAWinTheTopBarShowsTheWalletAsItWasBeforeTheWin) {
    int32_t goldBefore = -1;
    WinTheTutorialAndGoHome([&] {
        const auto wallet = CommonLocator::Get<ICurrencyApi>();
        goldBefore = wallet->GetCurrencyByDefinitionId(1)->Amount;
    });
    Step();
    const auto wallet = CommonLocator::Get<ICurrencyApi>();
    const auto bar = SceneNode::FindAnywhere<TopBarController>();
    ASSERT_TRUE(bar);
    const auto amount = [](const Ref<CurrencyOwnedWidget>& widget) {
        return widget->GetTransform()->Find("Amount")->GetComponent<Label>()->GetText();
    };
    ASSERT_GT(wallet->GetCurrencyByDefinitionId(1)->Amount, goldBefore) << "The win pays gold";
    EXPECT_EQ(amount(bar->SoftCurrency), std::to_string(goldBefore)) << "The coins fly in onto the old amount";
    const auto energy = CommonLocator::Get<IEnergyManagementApi>();
    EXPECT_THAT(bar->Energy->GetText(), testing::StartsWith(std::to_string(energy->CachedEnergyAmount()) + "/"));
}

TEST_F(HomeScreen, AfterTheTutorialThePlayerLandsOnTheNextStage) {
    StartToHome();
    const auto chapter = Chapter();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->Mode(), ProgressMode::Base);
    EXPECT_EQ(chapter->SelectedChapterIndex(), 0);
    EXPECT_EQ(chapter->SelectedStageIndex(), 1);
    const auto road = chapter->ActiveRoad();
    ASSERT_TRUE(road->SelectedStage());
    EXPECT_EQ(road->SelectedStage()->StageState, StageState::Current);
    EXPECT_TRUE(IsShowing("2 - The Old Graveyard")) << "The stage after the tutorial, numbered as the road holds it";
    EXPECT_EQ(road->Blocks().size(), road->BlockStates().size()) << "One block for each chapter";
    EXPECT_FALSE(road->BlockStates().front()->IsLocked) << "The first chapter's unlock has played";
    EXPECT_TRUE(IsShowing("Battle"));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("home");

    // The settings window changes the language over the home screen: the stage's name follows at once.
    constexpr int64_t Arabic = 3;
    CommonLocator::Get<ITextsApi>()->SelectUserLanguage(Arabic).Wait();
    Step(2);
    EXPECT_TRUE(IsShowing("2 - المقبرة القديمة"));
}

// The bar shows under the home screen, and the road, the inbox and the battle button keep above it: all on screen, none
// covering another or the bar; the road's pins keep clear of one another.
TEST_F(HomeScreen, TheControlsKeepClearOfTheBottomBar) {
    StartToHome();
    const auto panels = CommonLocator::Get<IPanelManager>();
    const auto bar = panels->GetPanel<BottomBarController>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetSceneObject()->IsActiveInHierarchy());
    const auto rect = [](std::string_view path) {
        const auto found = SceneNode::FindAnywhere<MainView>()->GetTransform()->Find(path);
        return RectTransform::Of(*found->GetSceneObject())->GetScreenRect();
    };
    const Rect screen = RectTransform::Of(*SceneNode::FindAnywhere<MainView>()->GetSceneObject())->GetScreenRect();
    const Rect barRect = RectTransform::Of(*bar->GetSceneObject())->GetScreenRect();
    const std::vector<std::string_view> controls{"Battle", "Inbox", "Chapter/Frame"};
    for (const auto control : controls) {
        const Rect shown = rect(control);
        EXPECT_GE(shown.x, screen.x) << control;
        EXPECT_GE(shown.y, screen.y) << control;
        EXPECT_LE(shown.x + shown.width, screen.x + screen.width) << control;
        EXPECT_LE(shown.y + shown.height, screen.y + screen.height) << control;
        EXPECT_FALSE(shown.Overlaps(barRect)) << control << " covers the bottom bar";
        for (const auto other : controls)
            if (other != control) EXPECT_FALSE(shown.Overlaps(rect(other))) << control << " covers " << other;
    }

    Screenshot("home_with_bottom_bar");
}

// The line that tells of the server's connection shows over whatever screen is up, as the home screen at each start:
// in every window shape it keeps clear of the bottom bar and of every button that the home screen shows.
TEST_F(HomeScreen, TheConnectionLineCoversNoButtonInEveryWindowShape) {
    StartToHome();
    const auto line = SceneNode::FindAnywhere<ConnectionNotification>(Inactive::Include);
    ASSERT_TRUE(line);
    line->ShowConnectionOk(false);
    const auto bar = CommonLocator::Get<IPanelManager>()->GetPanel<BottomBarController>();
    std::vector<Ref<UIButton>> buttons =
        SceneNode::FindAnywhere<MainView>()->GetSceneObject()->FindAllInChildren<UIButton>();
    for (const auto& button : bar->GetSceneObject()->FindAllInChildren<UIButton>()) buttons.push_back(button);
    for (const Vector2Int window : {Vector2Int{540, 960}, Vector2Int{1280, 720}, Vector2Int{540, 1170}}) {
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        Step();
        ASSERT_TRUE(line->GetSceneObject()->IsActiveInHierarchy());
        const Rect text = RectTransform::Of(*line->ConnectionText)->GetScreenRect();
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        EXPECT_FALSE(text.Overlaps(RectTransform::Of(*bar->GetSceneObject())->GetScreenRect())) << shape;
        // The road's pins show only inside its window: those scrolled out of it are clipped.
        const Rect road = RectTransform::Of(*Chapter()->ActiveRoad()->GetSceneObject())->GetScreenRect();
        for (const auto& button : buttons) {
            if (!button->GetSceneObject()->IsActiveInHierarchy()) continue;
            const Rect shown = RectTransform::Of(*button)->GetScreenRect();
            if (button->GetComponent<APinView>() && !shown.Overlaps(road)) continue;
            EXPECT_FALSE(text.Overlaps(shown))
                << "The connection line covers " << button->GetSceneObject()->GetName() << " at " << shape;
        }
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// On every chapter's road, of the base road and of hell's, whichever stage is chosen, in the upright phone's window, a
// wide one and a tall phone's: every pin shows whole in the road's window, no two pins touch, the chosen one grown, the
// power badge under the chosen pin covers no other and shows whole, and with every feature open, no button around the
// road nor at the screen's side covers a pin or the chapter's picture.
TEST_F(HomeScreen, EveryChaptersPinsKeepApartWhicheverStageIsChosen) {
    StartToHome();
    const auto chapter = Chapter();
    const auto circle = [](const Rect& rect) {
        return std::pair(rect.Center(), std::min(rect.width, rect.height) / 2);
    };
    const auto home = SceneNode::FindAnywhere<MainView>();
    const std::vector<std::string> around{"Chapter/Mode", "Chapter/Chapters", "Chapter/Road/Later", "PassWidget"};
    std::vector<std::string> covering = around;
    // As at the tenth level: every side button shows, the game's checks of what is open left aside.
    for (const auto& side : home->GetTransform()->Find("RightFeatures")->GetChildren()) {
        if (const auto check = side->GetComponent<AUiRedirectionButtonExtension>()) check->SetEnabled(false);
        side->GetSceneObject()->SetActive(true);
        covering.push_back("RightFeatures/" + side->GetSceneObject()->GetName());
    }
    for (const auto& shown : around) home->GetTransform()->Find(shown)->GetSceneObject()->SetActive(true);
    // Whether a circle reaches into a rectangle.
    const auto reaches = [](Vector2 centre, float radius, const Rect& rect) {
        const float dx = std::max({rect.x - centre.x, 0.f, centre.x - rect.x - rect.width});
        const float dy = std::max({rect.y - centre.y, 0.f, centre.y - rect.y - rect.height});
        return dx * dx + dy * dy < radius * radius;
    };
    const std::pair<ProgressMode, std::string> roads[] = {{ProgressMode::Base, "the base road"},
                                                          {ProgressMode::Hell, "the hell road"}};
    const Vector2Int windows[] = {{540, 960}, {1280, 720}, {540, 1170}};
    for (const auto& [mode, roadName] : roads) {
        Await(chapter->SetMode(mode));
        StepSeconds(0.5f);
        const auto road = chapter->ActiveRoad();
        const auto badge = RectTransform::Of(*road->powerLevelWidget->GetSceneObject());
        // Every chapter in the road's window, so that each can be scrolled to the middle of it.
        const auto& last = road->BlockStates().back();
        Await(road->SelectStage(last->Id, last->PinStates.front()->Id));
        for (const Vector2Int size : windows) {
            Display::SetSize(size);
            Canvas::FitAllToDisplay();
            const std::string shape = roadName + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            for (const auto& block : std::vector(road->BlockStates())) {
                for (size_t chosen = 0; chosen < block->PinStates.size(); ++chosen) {
                    Await(road->SelectStage(block->Id, block->PinStates[chosen]->Id));
                    // The road at rest on this chapter, as the home screen shows it.
                    road->ScrollToChapter(block->Id);
                    StepSeconds(0.1f);
                    const Rect window = RectTransform::Of(*road->GetSceneObject())->GetScreenRect();
                    const auto view = std::ranges::find(road->Blocks(), block->Id, &BlockView::ChapterId);
                    ASSERT_NE(view, road->Blocks().end());
                    std::vector<Ref<APinView>> pins;
                    for (const auto& pin : (*view)->StagePins())
                        if (pin->GetSceneObject()->IsActiveInHierarchy()) pins.push_back(pin);
                    ASSERT_EQ(pins.size(), block->PinStates.size());
                    const std::string at = " of chapter " + std::to_string(block->Id) + " with stage " +
                                           std::to_string(chosen + 1) + " chosen at " + shape;
                    for (size_t i = 0; i < pins.size(); ++i) {
                        const auto [centre, radius] =
                            circle(RectTransform::Of(*pins[i]->SelectButton)->GetScreenRect());
                        for (size_t j = i + 1; j < pins.size(); ++j) {
                            // Round pins: between their circles lies at least a quarter of the smaller one.
                            const auto [other, otherRadius] =
                                circle(RectTransform::Of(*pins[j]->SelectButton)->GetScreenRect());
                            EXPECT_GE((centre - other).Length() - radius - otherRadius,
                                      std::min(radius, otherRadius) / 2)
                                << "Pins " << i + 1 << " and " << j + 1 << at << " nearly touch";
                        }
                        const Rect shown = RectTransform::Of(*pins[i]->SelectButton)->GetScreenRect();
                        EXPECT_TRUE(shown.x >= window.x && shown.y >= window.y &&
                                    shown.x + shown.width <= window.x + window.width &&
                                    shown.y + shown.height <= window.y + window.height)
                            << "Pin " << i + 1 << at << " is cut at the road's edge";
                        if (i == chosen) continue;
                        const auto [badgeCentre, badgeRadius] = circle(badge->GetScreenRect());
                        EXPECT_GE((centre - badgeCentre).Length(), radius + badgeRadius)
                            << "The power badge covers pin " << i + 1 << at;
                    }
                    const Rect shownBadge = badge->GetScreenRect();
                    EXPECT_GE(shownBadge.y, window.y) << "The power badge is cut at the road's foot" << at;
                    for (const auto& name : covering) {
                        const auto part = RectTransform::Of(*home->GetTransform()->Find(name));
                        if (!part->GetSceneObject()->IsActiveInHierarchy()) continue;
                        const Rect over = part->GetScreenRect();
                        if (chosen == 0) {
                            const Rect picture =
                                RectTransform::Of(*(*view)->chapterImage->GetSceneObject())->GetScreenRect();
                            EXPECT_FALSE(over.Overlaps(picture) && picture.Overlaps(window))
                                << name << " covers the picture" << at;
                        }
                        for (size_t i = 0; i < pins.size(); ++i) {
                            const auto [centre, radius] =
                                circle(RectTransform::Of(*pins[i]->SelectButton)->GetScreenRect());
                            EXPECT_FALSE(reaches(centre, radius, over)) << name << " covers pin " << i + 1 << at;
                        }
                    }
                }
            }
        }
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// In a window of any shape, the top bar's parts keep apart, the energy's add button clear of the gold, with the
// widest amounts in them, and the pass's card keeps clear of the chapter's banner and of the road's buttons around it.
TEST_F(HomeScreen, TheTopBarsPartsAndThePassCardKeepApartInEveryWindowShape) {
    StartToHome();
    const auto view = SceneNode::FindAnywhere<MainView>();
    const auto part = [&](std::string_view path) { return RectTransform::Of(*view->GetTransform()->Find(path)); };
    // As at the ninth level: the pass's card, the switch to the hell road and the way up to later chapters all show.
    for (const char* shown : {"PassWidget", "Chapter/Mode", "Chapter/Road/Later"})
        view->GetTransform()->Find(shown)->GetSceneObject()->SetActive(true);
    for (const char* amount : {"TopBar/Energy/Amount", "TopBar/Gold/Amount", "TopBar/Gems/Amount"}) {
        part(amount)->GetComponent<Label>()->SetText(amount == std::string_view("TopBar/Energy/Amount") ? "60/30"
                                                                                                        : "99.9K");
    }
    const Vector2Int windows[] = {{540, 960}, {1280, 720}, {540, 1170}, {720, 1600}};
    for (const Vector2Int window : windows) {
        Display::SetSize(window);
        Canvas::FitAllToDisplay();
        StepSeconds(0.2f);
        const std::string shape = std::to_string(window.x) + "x" + std::to_string(window.y);
        const std::vector<std::string_view> bar{"TopBar/Xp",   "TopBar/Energy", "TopBar/Energy/Add",
                                                "TopBar/Gold", "TopBar/Gems",   "TopBar/Settings"};
        for (size_t i = 0; i < bar.size(); ++i) {
            for (size_t j = i + 1; j < bar.size(); ++j) {
                if (bar[j].starts_with(bar[i])) continue;  // A part of its own chip.
                EXPECT_FALSE(part(bar[i])->GetScreenRect().Overlaps(part(bar[j])->GetScreenRect()))
                    << bar[i] << " touches " << bar[j] << " at " << shape;
            }
        }
        for (const char* other : {"Chapter/Banner", "Chapter/Mode", "Chapter/Chapters", "Chapter/Road/Later",
                                  "RightFeatures/Joyride", "RightFeatures/Dungeons"}) {
            EXPECT_FALSE(part("PassWidget")->GetScreenRect().Overlaps(part(other)->GetScreenRect()))
                << "The pass's card covers " << other << " at " << shape;
        }
        EXPECT_THAT(OverflowingTexts(), testing::IsEmpty()) << shape;
        Screenshot("home_" + shape);
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

// The power badge hangs as far under the selected pin, in the interface's points, in a wide window as in the upright
// phone's: so many pixels would put it under the road's edge in one and over the pin in the other.
TEST_F(HomeScreen, ThePowerBadgeHangsUnderItsPinInAnyWindowSize) {
    Display::SetSize({1280, 720});
    Canvas::FitAllToDisplay();
    StartToHome();
    const auto view = SceneNode::FindAnywhere<MainView>();
    const auto badge = RectTransform::Of(*SceneNode::FindAnywhere<PowerLevelWidget>()->GetSceneObject());
    ASSERT_TRUE(badge->GetSceneObject()->IsActiveInHierarchy());
    const auto pin = RectTransform::Of(*badge->GetTransform()->GetParent());
    const float scale = view->GetSceneObject()->FindInParents<Canvas>()->GetScaleFactor();
    const float drop = (pin->GetScreenRect().Center().y - badge->GetScreenRect().Center().y) / scale;
    EXPECT_NEAR(drop, ProgressRoadView::BadgeDrop, 1.0f);
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

TEST_F(HomeScreen, LoadingLaterChaptersScrollsTheRoadUpToThem) {
    StartToHome();
    const auto road = Chapter()->ActiveRoad();
    const auto scroll = road->GetComponent<ScrollView>();
    ASSERT_TRUE(scroll);
    const float before = scroll->GetVerticalPosition();
    const auto shown = [&] {
        return std::ranges::count_if(road->BlockStates(), [](const auto& state) { return state->IsActive; });
    };
    const auto shownBefore = shown();
    Tap("Later");
    StepSeconds(0.5f);
    EXPECT_GT(shown(), shownBefore);
    EXPECT_GT(scroll->GetVerticalPosition(), before) << "The chapters loaded above are out of sight";
}

TEST_F(HomeScreen, APinTappedOnTheRoadChoosesTheStageAndOnlyReachedStagesMayStart) {
    StartToHome();
    const auto chapter = Chapter();
    const auto road = chapter->ActiveRoad();
    const auto& pins = road->Blocks().front()->StagePins();
    ASSERT_GE(pins.size(), 3u);
    pins[0]->SelectButton->Click();
    StepSeconds(0.2f);
    EXPECT_EQ(chapter->SelectedStageIndex(), 0);
    EXPECT_TRUE(chapter->CanStartBattle(0));
    EXPECT_TRUE(pins[0]->SelectButton->LooksDisabled()) << "The chosen pin takes no second tap";
    EXPECT_TRUE(pins[2]->SelectButton->LooksDisabled()) << "A locked stage's pin takes no tap";
    EXPECT_FALSE(chapter->CanStartBattle(2));

    // Past the end, the road lands on the last stage of the last chapter, which may not start.
    Await(chapter->SetChapterAndStage(1000, 1000));
    StepSeconds(0.2f);
    const auto last = chapter->SelectedChapter();
    ASSERT_TRUE(last);
    EXPECT_EQ(chapter->SelectedStageIndex(), static_cast<int32_t>(last->StageDefinitions.size()) - 1);
    EXPECT_FALSE(chapter->CanStartBattle(chapter->SelectedStageIndex()));
    EXPECT_TRUE(road->BlockStates().back()->IsActive) << "The shown window grew to the chosen chapter";
}

TEST_F(HomeScreen, TheBattleIsPaidInEnergyAndTheLastPointsMustCoverIt) {
    StartToHome();
    const auto energy = CommonLocator::Get<IEnergyManagementApi>();
    const auto stages = CommonLocator::Get<IStageApi>();
    // Exactly the price: the stage starts and the wallet is empty.
    const int32_t price = 5;
    ASSERT_TRUE(Await(energy->RemoveEnergy(energy->CachedEnergyAmount() - price, "test")));
    Tap("MainView/Battle");
    ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
    EXPECT_EQ(energy->CachedEnergyAmount(), 0);
    StepSeconds(3);
    Await(stages->AbandonStage());
    CommonLocator::Get<IViewVortexManager>()->ShowDisplayable("MainState");
    ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 10));
    StepSeconds(1);

    // Short of the price: nothing starts, and the energy window offers more.
    Tap("MainView/Battle");
    ASSERT_TRUE(StepUntil([] { return Shows("EnergyWindow"); }, 3));
    EXPECT_TRUE(stages->ActiveStage()->Stage.IsEmpty()) << "no start was sent";
}

TEST_F(HomeScreen, AWindowClosedOverTheHomeScreenLeavesItTappable) {
    StartToHome();
    Tap("Settings");
    ASSERT_TRUE(StepUntil([] { return Shows("SettingsWindow"); }, 5));
    StepSeconds(1);
    Tap("BackButton");
    ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
    StepSeconds(1);
    EXPECT_FALSE(SceneNode::FindAnywhere<MainView>()->FtueCover->IsActiveSelf());
    Tap("MainView/Battle");
    EXPECT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
}

TEST_F(HomeScreen, TheChapterListOpensAndACardReturnsOnItsChapter) {
    StartToHome();
    Tap("Chapters");
    ASSERT_TRUE(StepUntil([] { return Shows("StageSelectionState"); }, 5));
    StepSeconds(1);
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("stage_selection");
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
}

// In Arabic a chapter's card reads from the right: its picture, then its name; the name and the lock's word read as
// they are, and a card still takes its tap. The back arrow stands at the top right, pointing there.
TEST_F(HomeScreen, InArabicAChaptersCardReadsFromTheRight) {
    StartToHome();
    CommonLocator::Get<ITextsApi>()->SelectUserLanguage(3).Wait();
    Tap("Chapters");
    ASSERT_TRUE(StepUntil([] { return Shows("StageSelectionState"); }, 5));
    StepSeconds(1);
    const auto cards = Inspector::FindByName("Content/Card(Clone)");
    ASSERT_GE(cards.size(), 2u);
    const auto part = [](const Ref<RectTransform>& card, std::string_view path) {
        return RectTransform::Of(*card->GetTransform()->Find(path));
    };
    for (const auto& card : cards) {
        EXPECT_GT(part(card, "Picture")->GetScreenRect().Center().x, part(card, "Name")->GetScreenRect().Center().x);
        for (const char* path : {"Name", "Picture", "Lock/Text"}) {
            const auto corners = part(card, path)->GetWorldCorners();
            EXPECT_LT(corners[0].x, corners[3].x) << path << " is flipped back to read as it stands";
        }
    }
    const auto back = Inspector::FindByName("StageSelectionView(Clone)/BackSide/Back");
    ASSERT_FALSE(back.empty());
    EXPECT_GT(back[0]->GetScreenRect().Center().x,
              Inspector::FindByName("Frame/Banner").at(0)->GetScreenRect().Center().x);
    const auto arrow = RectTransform::Of(*back[0]->GetTransform()->Find("Icon"))->GetWorldCorners();
    EXPECT_GT(arrow[0].x, arrow[3].x) << "The back arrow points to the right";
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("stage_selection_arabic");
    const auto reached = std::ranges::find_if(
        cards, [&](const auto& card) { return !part(card, "Lock")->GetSceneObject()->IsActiveSelf(); });
    ASSERT_NE(reached, cards.end());
    TapAt((*reached)->GetScreenRect().Center());
    EXPECT_TRUE(StepUntil([] { return Shows("MainState"); }, 5)) << "A reached chapter's card leads home";
}

TEST_F(HomeScreen, TheBattleButtonStartsTheSelectedStage) {
    StartToHome();
    const int64_t nextStage = Chapter()->SelectedChapter()->StageDefinitions[1].DefinitionId;
    Tap("MainView/Battle");
    ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
    const auto active = CommonLocator::Get<IStageApi>()->ActiveStage();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Stage.DefinitionId, nextStage);
}

TEST_F(HomeScreen, FeaturesWithoutAScreenOrCutsceneHereAreMarkedSeenLevelAfterLevel) {
    StartToHome();
    // The shop has its screen and its tutorial, which a script plays; here its block counts as done, so that its
    // announcement only is left.
    Await(CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorials({"Shop"}));
    EXPECT_EQ(StateOf(Unlockable::UpgradePath), UnlockableState::Seen) << "the second level's feature";
    const auto profile = CommonLocator::Get<IPlayerProfileManager>();
    // The gear's own tutorial would take the player away; it is played in tests/play/gear.play.
    Await(CommonLocator::Get<IPlayerOnboardingApi>()->FinishTutorial("Gear"));
    // Three more levels, each announced on its own arrival: a feature left unseen would hold back all later ones.
    const Unlockable opened[] = {Unlockable::Gear, Unlockable::Shop, Unlockable::Idle};
    for (const Unlockable feature : opened) {
        const LevelInfo level = profile->GetLevelInfo();
        Await(profile->AddAndCacheXp(level.currentMaxXp - level.currentXp));
        ReEnterHome();
        ASSERT_TRUE(StepUntil([] { return Shows("LevelUpWindow"); }, 5));
        StepSeconds(1);
        Tap("LevelUpWindow");
        CloseTheLevelsReward();
        // A skill that the level opens is announced over the screen; a tap sends it away.
        const auto skill = SceneNode::FindAnywhere<SkillUnlockOverlay>(Inactive::Include);
        // The quest book opens at level 3, with the gear, and its overlay plays too.
        bool questBookShown = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                // Every one of these features has its screen in this build, so each plays its overlay.
                if (IsShowing("New feature!") && IsShowing("Quests")) questBookShown = true;
                if (IsShowing("Return")) Tap("Return");
                return StateOf(feature) == UnlockableState::Seen && !skill->GetSceneObject()->IsActiveSelf() &&
                       !SceneNode::FindAnywhere<MainView>()->FtueCover->IsActiveSelf() && !IsShowing("New feature!") &&
                       (questBookShown || feature != Unlockable::Gear);
            },
            10))
            << EnumName(feature);
        // The gear's overlay comes before the skills' overlays, which follow one another: wait for 2 s of quiet.
        for (int quiet = 0; quiet < 120; ++quiet) {
            if (IsShowing("Return")) {
                Tap("Return");
                quiet = 0;
            }
            Step();
        }
    }
    EXPECT_EQ(profile->GetLevelInfo().currentLevel, 5);
}

TEST_F(HomeScreen, AFlowThatFailsMidwayLetsTheNextOneRun) {
    Ref<FailingOnceUnlocks> unlocks;
    StartToHome([&] {
        unlocks = Make<FailingOnceUnlocks>(CommonLocator::Get<IProgressionUnlockApi>());
        CommonLocator::Register<IProgressionUnlockApi>(Ref<IProgressionUnlockApi>(unlocks));
    });
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("The unlocks could not be read.")));
    EXPECT_FALSE(unlocks->failNext);
    // The flow of the arrival failed; the one that followed the level-up window did not wait for it for ever.
    EXPECT_EQ(StateOf(Unlockable::UpgradePath), UnlockableState::Seen);
    const auto view = SceneNode::FindAnywhere<MainView>();
    EXPECT_FALSE(view->FtueCover->IsActiveSelf()) << "the cover is lifted";
    Tap("MainView/Battle");
    EXPECT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
}

TEST_F(HomeScreen, ABattleLeftUnfinishedIsOfferedAgainAfterLoading) {
    StartToHome();
    const int64_t nextStage = Chapter()->SelectedChapter()->StageDefinitions[1].DefinitionId;
    Tap("MainView/Battle");
    ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
    StepSeconds(3);
    // The app dies in the battle; the next start's home screen comes from the loading screen.
    const auto navigation = CommonLocator::Get<IViewVortexManager>();
    navigation->ShowDisplayable("MainState");
    ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 10));
    StepSeconds(1);
    const auto home = Cast<MainState>(navigation->GetDisplayedDisplayable());
    home->Controller()
        ->AfterTransitionFlow(nullptr, false, Make<TransitionInfo>("LoadingState", "MainState", Boxed()))
        .Forget();
    ASSERT_TRUE(StepUntil([this] { return IsShowing("Abandon"); }, 5));
    StepSeconds(1);
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("home_resume");
    Tap("Yes");
    ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
    EXPECT_EQ(CommonLocator::Get<IStageApi>()->ActiveStage()->Stage.DefinitionId, nextStage)
        << "the same run goes on: no new start";
}

// A store with a rating sheet, as a phone's; the desktop's has none and is never asked.
struct RatingSheetStore final : Platform::IAppStore {
    bool OffersReview() const override { return true; }
    Task<std::optional<Platform::ServiceError>> RequestReview() override { co_return std::nullopt; }
    Task<bool> IsUpdateAvailable() override { co_return false; }
    Task<std::optional<Platform::ServiceError>> StartUpdate() override { co_return std::nullopt; }
    std::string InstallReferrer() const override { return {}; }
    std::string AdvertisingId() const override { return {}; }
};

// Puts a store in place for one test and the desktop's back after it.
struct StoreInUse {
    explicit StoreInUse(Ref<Platform::IAppStore> store) { Platform::Services().Store = std::move(store); }
    ~StoreInUse() { Platform::Services().Store = kept; }
    StoreInUse(const StoreInUse&) = delete;
    StoreInUse& operator=(const StoreInUse&) = delete;
    const Ref<Platform::IAppStore> kept = Platform::Services().Store;
};

TEST_F(HomeScreen, AFirstVictoryOnAStageThatTheSettingsNameAsksForARating) {
    // The question comes once a run, and a run is the process: a game played before this one here may have asked it.
    ReviewAppManager::ForgetSession();
    const StoreInUse phone(Make<RatingSheetStore>());
    WinTheTutorialAndGoHome([] {
        const auto settings = CommonLocator::Get<IVersionContent>()->GetAll<IGameSettingsDefinition>();
        ASSERT_FALSE(settings.empty());
        settings.front()->ReviewAppSettings.Triggers = {{.Chapter = 1, .Stage = 1}};
    });
    ASSERT_TRUE(StepUntil([] { return Shows("NotificationPermissionWindow"); }, 5));
    Tap("Not now");
    // The rating question comes after the notifications and before the level-up.
    ASSERT_TRUE(StepUntil([this] { return IsShowing("ReviewAppDialog"); }, 5));
    StepSeconds(1);
    Screenshot("home_review");
    Tap("Cancel");
    EXPECT_TRUE(StepUntil([] { return Shows("LevelUpWindow"); }, 5));
}

TEST_F(HomeScreen, AJoyrideThatEarnedNoGoldEndsInTheDefeatWindowAndAnyGoldInTheVictoryWindow) {
    StartToHome();
    const auto navigation = SceneNode::FindAnywhere<ViewVortexManager>();
    ASSERT_TRUE(navigation);
    for (const auto& [gold, window] : std::vector<std::pair<int32_t, std::string>>{
             {0, "JoyrideDefeatWindow"}, {180, "JoyrideVictoryWindow"}, {-3, "JoyrideDefeatWindow"}}) {
        const auto home = Cast<MainState>(navigation->GetDisplayedDisplayable());
        ASSERT_TRUE(home);
        const auto result = Make<JoyrideResultData>(gold);
        home->Controller()
            ->AfterTransitionFlow(
                nullptr, false, Make<TransitionInfo>("JoyrideState", "MainState", Boxed(Ref<Quorvel::Object>(result))))
            .Forget();
        ASSERT_TRUE(StepUntil([&window] { return Shows(window); }, 5)) << gold << " gold shows " << Displayed();
        StepSeconds(1);
        if (gold > 0) EXPECT_TRUE(IsShowing("180")) << "the window shows the joyride's own result";
        navigation->ShowDisplayable("MainState");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
        StepSeconds(1);
    }
}

// A result window of a minigame leads home with the home screen shown anew over itself: the new showing takes a second
// view while the first leaves, and the first waits idle in the pool. Only the view on the screen lends its panels.
TEST_F(HomeScreen, AHomeScreenShownAnewOverItselfLendsOnlyThePanelsOfTheViewShown) {
    StartToHome();
    const auto navigation = SceneNode::FindAnywhere<ViewVortexManager>();
    ASSERT_TRUE(navigation);
    for (int showing = 0; showing < 3; ++showing) {
        navigation->ShowDisplayable("MainState");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
        StepSeconds(1);
        std::vector<Ref<FeatureUnlockOverlay>> overlays;
        for (const auto& panel : CommonLocator::Get<IPanelManager>()->GetPanels()) {
            if (const auto overlay = As<FeatureUnlockOverlay>(panel)) overlays.push_back(overlay);
        }
        ASSERT_EQ(overlays.size(), 1u) << "after showing " << showing + 1;
        const auto view = overlays.front()->GetSceneObject()->FindInParents<MainView>();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->GetSceneObject()->IsActiveInHierarchy()) << "the overlay lies in the view on the screen";
    }
}

TEST_F(HomeScreen, HellTintsTheBackgroundOverItsDurationAndTurnsTheMotesAndTheMoonAtOnce) {
    StartToHome();
    const auto animator = SceneNode::FindAnywhere<BackgroundColorAnimator>();
    ASSERT_TRUE(animator);
    ASSERT_FALSE(animator->targets.empty() || animator->particles.empty() || animator->turningOffParts.empty());
    const auto& tint = animator->targets.front();
    const auto& motes = animator->particles.front();
    const auto& moon = animator->turningOffParts.front();
    const auto gradientColour = [&motes] { return motes.target->ColorOverLife.Evaluate(0.5F); };

    animator->Switch(true);
    EXPECT_EQ(tint.target->GetColor(), tint.baseColor);
    EXPECT_EQ(gradientColour(), motes.baseColor.Evaluate(0.5F));
    EXPECT_TRUE(moon.target->IsActiveSelf());

    animator->Fade(false);
    EXPECT_EQ(gradientColour(), motes.changedColor.Evaluate(0.5F)) << "the embers need no tween";
    EXPECT_FALSE(moon.target->IsActiveSelf());
    StepSeconds(animator->duration / 2);
    EXPECT_NE(tint.target->GetColor(), tint.changedColor) << "the tint is still on its way";
    StepSeconds(animator->duration / 2 + 0.1);
    EXPECT_EQ(tint.target->GetColor(), tint.changedColor);

    animator->Switch(true);
    EXPECT_EQ(gradientColour(), motes.baseColor.Evaluate(0.5F));
    EXPECT_TRUE(moon.target->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
