/*
 * Tests the cheat menu: the buttons of its section, the language switcher, the call statistics
 * event, the currency and gear views, and the gear lists. The section tests build a section with
 * just the buttons they press, show it so that they are bound, click, and step time until the
 * handler has ended. What a click did is read from the app services, from the log, or from small
 * services written here that record what they are asked. The page and window tests look for the
 * active view of a type, since closed views can stay in the scene inactive.
 */
#include <gtest/gtest.h>

#include "data/assets/IAssetManager.h"
#include "data/version_contents/VersionContent.h"
#include "debug/cheats/CheatPages.h"
#include "debug/cheats/ClientActionStats.h"
#include "debug/cheats/CustomCheatSection.h"
#include "debug/cheats/Module.h"
#include "debug/menu/Module.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/GearItemWidget.h"
#include "game/widgets/Module.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"
#include "screens/cheats/CheatWindows.h"
#include "services/texts/TextsGetter.h"
#include "support/app_services/AppServices.h"
#include "support/gear/BlankGearManagementApi.h"
#include "support/ui/UiTest.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

// Next depends on nothing but the table size, the current index and the step. Of three languages,
// index 2 by 1 gives 0 and index 0 by -1 gives 2. With no current index, or with an empty table,
// there is no next one. The 99 in the message is printed for a missing current index.
TEST(LanguageSwitcher, StepsThroughTheTableAndWrapsAtBothEnds) {
    struct Case {
        size_t count;
        std::optional<size_t> current;
        int step;
        std::optional<size_t> next;
    };
    for (const Case& step : std::initializer_list<Case>{{3, 1, 1, 2},
                                                        {3, 1, -1, 0},
                                                        {3, 2, 1, 0},
                                                        {3, 0, -1, 2},
                                                        {3, std::nullopt, 1, std::nullopt},
                                                        {0, 0, 1, std::nullopt}}) {
        EXPECT_EQ(LanguageSwitcher::Next(step.count, step.current, step.step), step.next)
            << step.count << " languages, from " << step.current.value_or(99) << " by " << step.step;
    }
}

TEST(ClientActionStats, ReportsTheWholeDurationInMillisecondsRoundedHalvesToEven) {
    // A millisecond is 10000 ticks. 15000 is 1.5 and goes up to the even 2, 25000 is 2.5 and goes
    // down to 2, 35000 is 3.5 and goes up to 4; 14999 is no half and goes to the nearer 1. The
    // 25000 row is the one that would give 3 if halves went up.
    for (const auto& [ticks, milliseconds] : {std::pair{15000, 2}, {25000, 2}, {35000, 4}, {14999, 1}}) {
        const ClientActionStatsAnalyticsEvent event(
            {.Service = 31, .Action = 5, .Count = 3, .Duration = TimeSpan(ticks)});
        const AnalyticsTableEvent row = event.ToTableEvent();
        // The count of 3 does not divide the duration: V4 is the total of the calls, not their
        // mean.
        EXPECT_EQ(row.V4, milliseconds) << ticks << " ticks";
        EXPECT_EQ(row.V1, 31);
        EXPECT_EQ(row.V2, 5);
        EXPECT_EQ(row.V3, 3);
        EXPECT_EQ(row.Category, "Actions");
        EXPECT_EQ(row.Action, "ClientActionStats");
    }
}

class CheatSectionTest : public UiTest {
protected:
    // The languages are the version content that a test gets by default. A test that needs
    // currencies registers its own content afterwards, and that one takes its place.
    CheatSectionTest() {
        RegisterDebugMenu();
        RegisterCheatSection();
        RegisterCheatWindows();
        CommonLocator::Register<IVersionContent>(services.Languages);
    }

    /// A section with only the buttons that the test presses.
    Ref<CustomCheatSectionView> Section(std::initializer_list<Ref<Button> CustomCheatSectionView::*> fields) {
        const auto section = NewComponent<CustomCheatSectionView>(canvas->GetTransform());
        // Each pointer names the field of the section that gets a new button. Fields that are not
        // listed get none here, so Show has to manage without them, and a test must list a button
        // before it clicks it.
        for (const auto field : fields) {
            section.Get()->*field = SceneObject::Create("Button", section->GetTransform())->AddComponent<Button>();
        }
        return section;
    }

    // Declared before the services, so the setting is in force while they are built and until they
    // are gone.
    const Settings::Override cheats{"developer.cheats", "true"};
    AppServices services;
};

TEST_F(CheatSectionTest, ADoubleTapOnTheHighlightSwitchesItOnceAndLeavesTheLanguage) {
    const auto getter = CommonLocator::Get<ITextsGetter>();
    const int64_t language = services.Texts->CurrentLanguageId();
    const auto section = Section({&CustomCheatSectionView::highlightLocalizedTexts});
    section->Show();
    section->highlightLocalizedTexts->Click();
    // Four frames later is still inside the time in which a second tap belongs to the first. The
    // full second after it lets that time run out, so the next click counts again.
    Step(4);
    section->highlightLocalizedTexts->Click();
    StepSeconds(1);
    EXPECT_TRUE(getter->HighlightLocalized) << "The second tap of a double tap is dropped.";
    EXPECT_EQ(services.Texts->CurrentLanguageId(), language);

    section->highlightLocalizedTexts->Click();
    StepSeconds(1);
    EXPECT_FALSE(getter->HighlightLocalized) << "A later tap switches it back.";

    section->Hide();
    section->highlightLocalizedTexts->Click();
    StepSeconds(1);
    EXPECT_FALSE(getter->HighlightLocalized) << "A hidden section binds no button.";
}

TEST_F(CheatSectionTest, OneLanguageSwitcherForTheProcessAndOnlyWithControlHeld) {
    const auto first = Section({&CustomCheatSectionView::languageSwitchingButton});
    const auto second = Section({&CustomCheatSectionView::languageSwitchingButton});
    first->Show();
    second->Show();
    // Both sections ask for the switcher, so a second one would start here if the running state
    // were kept by each section and not for the process.
    for (const auto& section : {first, second}) {
        section->languageSwitchingButton->Click();
        StepSeconds(1);
    }
    EXPECT_TRUE(LanguageSwitcher::IsRunning());
    const int64_t before = services.Texts->CurrentLanguageId();
    // The keys go down together before the frame is stepped, so Control is held in the frame in
    // which the arrow is seen. They are released after it, and the wait lets the language change
    // finish before its id is read.
    const auto press = [&](std::initializer_list<InputKey> keys) {
        for (const InputKey key : keys) Input::FeedKey(key, true);
        Step();
        for (const InputKey key : keys) Input::FeedKey(key, false);
        StepSeconds(0.5f);
    };
    press({InputKey::Right});
    EXPECT_EQ(services.Texts->CurrentLanguageId(), before) << "The plain arrow moves the hero.";
    press({InputKey::Control, InputKey::Right});
    EXPECT_NE(services.Texts->CurrentLanguageId(), before) << "One switch for one press, with two sections shown.";
    press({InputKey::Control, InputKey::Left});
    EXPECT_EQ(services.Texts->CurrentLanguageId(), before)
        << "Back by one: the switcher runs once, not once a section.";
}

TEST_F(CheatSectionTest, TheCallStatisticsReportIsLoggedUnderTheSectionsClass) {
    const auto section = Section({&CustomCheatSectionView::callStatsReportButton});
    section->Show();
    section->callStatsReportButton->Click();
    StepSeconds(1);
    const auto warnings = diagnostics.Warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("CustomCheatSectionView::CallStatsReport"), std::string::npos) << warnings.back();
}

// A handler that fails ends alone: nobody waits for it, so its task reports the failure, and the button works again.
TEST_F(CheatSectionTest, AFailedHandlerIsReportedAsItsTasksUnobservedFailureAndItsButtonWorksAgain) {
    const auto section = Section({&CustomCheatSectionView::cheatAdResetButton});
    section->Show();
    // No advertisement service is registered, so each reset fails.
    const auto pressAndTakeFailures = [&] {
        section->cheatAdResetButton->Click();
        StepSeconds(1);
        // Taking the errors also empties the list, so the second press counts just its own failure
        // and gives 1 again, not 2.
        const auto errors = TakeErrors();
        return std::ranges::count_if(
            errors, [](const std::string& error) { return error.starts_with("Unobserved task failure: "); });
    };
    EXPECT_EQ(pressAndTakeFailures(), 1);
    EXPECT_FALSE(diagnostics.Contains("CustomCheatSection::")) << "No header of its own.";
    // A button still held by the failed run would start no handler, and this count would be 0.
    EXPECT_EQ(pressAndTakeFailures(), 1) << "The failed run let go of its button.";
}

/// Keeps the currency cheats it is asked for; the rest of the profile is not used here.
class GrantedCurrencies final : public IPlayerProfileApi {
public:
    // Finishes without a wait and keeps the calls in order, so the test can compare ids and
    // amounts as one list.
    Task<> CheatCurrency(int64_t definitionId, int32_t amount) override {
        Granted.emplace_back(definitionId, amount);
        co_return;
    }

    std::vector<std::pair<int64_t, int32_t>> Granted;

private:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    // These bodies are no coroutines, so the exception leaves the call itself and not the task. A
    // cheat that reaches for another part of the profile fails there instead of going on with an
    // empty result.
    Task<> Load() override { throw NotImplementedException(); }
    Task<Ref<LoadPlayerDataResult>> LoadData() override { throw NotImplementedException(); }
    Task<Ref<LevelUpGraveResult>> LevelUpGrave() override { throw NotImplementedException(); }
    Task<Ref<LevelUpTombResult>> LevelUpTomb() override { throw NotImplementedException(); }
    Task<Ref<LevelUpStageModeResult>> LevelUpStageMode(ProgressMode) override { throw NotImplementedException(); }
    Task<Ref<AddXpResult>> AddXp(int32_t) override { throw NotImplementedException(); }
    Task<Ref<CheckLevelUpsResult>> CheckLevelUps() override { throw NotImplementedException(); }
    Task<Ref<UnlockFeatureResult>> UnlockFeatures(std::vector<Unlockable>) override { throw NotImplementedException(); }
    Task<Ref<UserExistenceResult>> CheckUserExistence() override { throw NotImplementedException(); }
    Task<Ref<Result>> CreateUserFromData(Ref<PlayerGlobalData>) override { throw NotImplementedException(); }
    Task<Ref<Result>> ResetProgress() override { throw NotImplementedException(); }
    Task<bool> CheatSetProgress(ChapterProgress) override { throw NotImplementedException(); }
    Task<Ref<GetAccountFlagsResult>> GetAccountFlags() override { throw NotImplementedException(); }
    Task<Ref<GetAccountFlagsResult>> SetAccountFlags(AccountFlags, bool) override { throw NotImplementedException(); }
    void SetAccountFlagCache(AccountFlags, AccountFlagSetMode) override {}
};

/// Counts the days that the cheat moved the calendar on.
class SteppedCalendar final : public IDailyLoginApi {
public:
    Task<> CheatNextReward() override {
        ++Days;
        co_return;
    }

    int Days = 0;

private:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load() override { throw NotImplementedException(); }
    Ref<IDailyLogin> DailyLogin() const override { return nullptr; }
    bool IsAutoPopupAvailable() const override { return false; }
    Task<Ref<ClaimDailyLoginResult>> ClaimStage(int64_t) override { throw NotImplementedException(); }
    void SetAutoPopupSeen() override {}
};

/// Counts the free pulls that the cheat asked for.
class CountedPulls final : public IUpgradeyardApi {
public:
    Task<bool> CheatGetFreePulls(int32_t amount) override {
        Pulls += amount;
        co_return true;
    }

    int32_t Pulls = 0;

private:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { throw NotImplementedException(); }
    Task<> UnlockPayed(int32_t, int32_t) override { throw NotImplementedException(); }
    Task<> UnlockFree(int32_t, int32_t) override { throw NotImplementedException(); }
    Task<> FinishTransaction(int32_t, std::vector<BonusPick>) override { throw NotImplementedException(); }
    Task<> ReRoll(int32_t) override { throw NotImplementedException(); }
    Task<> AdReRoll(int32_t) override { throw NotImplementedException(); }
    Task<bool> CheatSetValues(std::vector<UpgradeValueData>) override { throw NotImplementedException(); }
    int32_t FreePullsAmount() const override { return 0; }
    const OrderedMap<int64_t, UpgradeValueData>& UpgradeData() override { return values; }
    int32_t PayedPulls() const override { return 0; }
    int32_t CurrentLevel() const override { return 0; }
    std::optional<int32_t> ReshufflesLeft() const override { return std::nullopt; }
    int32_t ReshufflesIndex() const override { return 0; }
    float ReshuffleChanceIncrease() override { return 0; }
    std::vector<Ref<IGraveBonusDefinition>> ChosenDefinitions() const override { return {}; }
    Selection<IAdActivityDefinition> RerollAd() const override { return {}; }

    // UpgradeData returns a reference, so the empty map has to live as long as the service.
    OrderedMap<int64_t, UpgradeValueData> values;
};

TEST_F(CheatSectionTest, MoneyAndKeysGrantTheCurrenciesOfTheirNamesTheFreePullGivesOneAndTheDailyLoginMovesOnADay) {
    std::vector<Ref<CurrencyDefinition>> currencies;
    // The ids leave out 3, so a grant that took the place in the list for the id would show up:
    // GoldKey is fourth but has the id 5.
    for (const auto& [id, name] : {std::pair{1, "Gold"}, {2, "Gems"}, {4, "SilverKey"}, {5, "GoldKey"}}) {
        currencies.push_back(Make<CurrencyDefinition>());
        currencies.back()->Id = id;
        currencies.back()->Name = name;
    }
    const auto content = Make<VersionContent>(1);
    content->Add(currencies);
    CommonLocator::Register<IVersionContent>(content);
    const auto profile = Make<GrantedCurrencies>();
    CommonLocator::Register<IPlayerProfileApi>(profile);
    const auto calendar = Make<SteppedCalendar>();
    CommonLocator::Register<IDailyLoginApi>(calendar);
    const auto yard = Make<CountedPulls>();
    CommonLocator::Register<IUpgradeyardApi>(yard);

    using View = CustomCheatSectionView;
    const auto section = Section(
        {&View::cheatAddMoneyButton, &View::cheatAddKeysButton, &View::FreePullButton, &View::CheatDailyLoginButton});
    section->Show();
    for (const auto& button : {section->cheatAddMoneyButton, section->cheatAddKeysButton, section->FreePullButton,
                               section->CheatDailyLoginButton}) {
        button->Click();
        StepSeconds(1);
    }
    // The money button gives 10000 of id 1 and 1000 of id 2, the keys button 10 each of ids 4 and
    // 5. The list is compared whole and in the order of the clicks, so an extra or repeated grant
    // fails too.
    EXPECT_EQ(profile->Granted, (std::vector<std::pair<int64_t, int32_t>>{{1, 10000}, {2, 1000}, {4, 10}, {5, 10}}));
    EXPECT_EQ(yard->Pulls, 1);
    EXPECT_EQ(calendar->Days, 1);
}

TEST_F(CheatSectionTest, APageThatIsOpenIgnoresASecondOpeningAndItsViewClosesIt) {
    const auto page = Make<CheatCurrencyPageController>();
    page->OnTransitionIn(canvas->GetTransform());
    // No frame passes after the first call, so the page must already count as open for this one to
    // be ignored, even if its view is not yet there.
    page->OnTransitionIn(canvas->GetTransform());
    StepSeconds(1);
    const auto views = [] {
        // A closed view may stay in the scene inactive, so just those active in the hierarchy are
        // counted.
        return std::ranges::count_if(SceneNode::FindAllAnywhere<CheatCurrencyView>(),
                                     [](const auto& view) { return view->GetSceneObject()->IsActiveInHierarchy(); });
    };
    EXPECT_EQ(views(), 1);
    Screenshot("cheat_currency_page");
    Tap("CloseButton");
    StepSeconds(1);
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(views(), 0) << "The close button of the one view closes the page.";
    page->OnTransitionIn(canvas->GetTransform());
    StepSeconds(1);
    EXPECT_TRUE(page->IsOpen());
}

/// Shown, with its frame at its size and nothing faded: what a view looks like once its show has ended.
bool StandsWhole(const Ref<AWindowView>& view) {
    const auto group = view->GetComponent<CanvasGroup>();
    const auto frame = view->GetTransform()->Find("Frame");
    // A view with no canvas group or no child named Frame is not whole: the null checks stand
    // before the reads and end the expression. The comparison with 1 is exact, so a fade that is
    // nearly done still gives false.
    return view->GetSceneObject()->IsActiveInHierarchy() && group && group->GetAlpha() == 1.f && frame &&
           frame->GetLocalScale().x == 1.f;
}

// Steps frames until a view of the type is active and then stops, so the caller sees it as soon as
// it is found, before an animation has had time to end. With several active ones the last found
// wins, so a test must close the earlier view of a type first. Callers check the result for null.
template <class TView>
Ref<TView> ActiveView() {
    Ref<TView> found;
    SteppedWorld::StepUntil([&] {
        for (const auto& view : SceneNode::FindAllAnywhere<TView>()) {
            if (view->GetSceneObject()->IsActiveInHierarchy()) found = view;
        }
        return found != nullptr;
    });
    return found;
}

// The currency view plays no show or hide animation, as window or as page, and the gear page stands there at once
// where the gear window still fades and pops in.
TEST_F(CheatSectionTest, TheCurrencyViewAndTheGearPageStandWholeInTheirFirstFrame) {
    RegisterGameWidgets();
    CommonLocator::Register<IPlayerProfileApi>(Make<GrantedCurrencies>());
    CommonLocator::Register<IGearManagementApi>(Ref<IGearManagementApi>(Make<BlankGearManagementApi>()));

    const auto currencyPage = Make<CheatCurrencyPageController>();
    currencyPage->OnTransitionIn(canvas->GetTransform());
    const auto currencyPageView = ActiveView<CheatCurrencyView>();
    ASSERT_TRUE(currencyPageView);
    EXPECT_TRUE(StandsWhole(currencyPageView)) << "The currency page";
    // This view must be gone before the currency window is opened below, or ActiveView would find
    // it at once and the window would go unchecked.
    currencyPage->Close();
    Step();

    const auto gearPage = Make<CheatGearPageController>();
    gearPage->OnTransitionIn(canvas->GetTransform());
    const auto gearPageView = ActiveView<CheatGearView>();
    ASSERT_TRUE(gearPageView);
    EXPECT_TRUE(StandsWhole(gearPageView)) << "The gear page";
    gearPage->Close();
    Step();

    navigation->ShowDisplayable<EmptyState>();
    Settle();
    navigation->ShowDisplayable("CheatCurrencyState");
    const auto currencyWindow = ActiveView<CheatCurrencyView>();
    ASSERT_TRUE(currencyWindow);
    EXPECT_TRUE(StandsWhole(currencyWindow)) << "The currency window";
    Settle();
    EXPECT_EQ(Top(), "CheatCurrencyState");
    EXPECT_FALSE(WindowControllerRegister::IsWindowActive("CheatCurrencyView")) << "A plain view reports nothing.";
    Tap("CloseButton");
    // One frame and not Settle: a hide animation would still keep the view active at this point.
    Step();
    EXPECT_FALSE(currencyWindow->GetSceneObject()->IsActiveInHierarchy()) << "It goes at once as it closes.";
    Settle();

    navigation->ShowDisplayable("CheatGearState");
    const auto gearWindow = ActiveView<CheatGearView>();
    ASSERT_TRUE(gearWindow);
    // This must stay ahead of Settle, which would let the animation end. The check that the gear
    // page passed in its first frame fails here, which tells the window's show from the page's.
    EXPECT_FALSE(StandsWhole(gearWindow)) << "The gear window fades and pops in.";
    Settle();
    navigation->ReturnToLastCheckpoint();
    // One frame after the return the two states differ: the register no longer counts the window,
    // while its object stays active for the fade.
    Step();
    EXPECT_FALSE(WindowControllerRegister::IsWindowActive("CheatGearView")) << "Its close is reported first,";
    EXPECT_TRUE(gearWindow->GetSceneObject()->IsActiveInHierarchy()) << "and then it fades out.";
    Settle();
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

/// Hands out each picture a frame late and finds none, so that drawing a list of gear takes frames.
class LatePictures final : public IAssetManager {
public:
    void ReleaseAsset(const Ref<Object>&) override {}
    bool ReleaseInstance(const Ref<SceneObject>&) override { return false; }
    Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string) override { co_return nullptr; }
    void ReleaseResourceLocationByKey(const std::string&) override {}
    Task<> LoadCatalog(std::string) override { return CompletedTask(); }
    Task<> UpdateCatalog() override { return CompletedTask(); }

protected:
    // Suspends before it answers, so a caller is caught halfway through its list. The null that
    // follows means no picture, and the drawing has to go on without one.
    Task<Ref<Object>> Load(AssetKind, std::string) override {
        co_await NextFrame();
        co_return nullptr;
    }
    Instance Create(Ref<ResourceLocation>, Placement) override { co_return nullptr; }
};

class CheatGearTest : public UiTest {
protected:
    // The content member is built before this body runs, so it can be filled and registered here.
    // Of the ids 1 to 4 the last is a token, which leaves three entries to be drawn.
    CheatGearTest() {
        RegisterGameWidgets();
        RegisterCheatWindows();
        std::vector<Ref<IGearDefinition>> gear;
        for (int64_t id = 1; id <= 4; ++id) {
            const auto definition = Make<GearDefinition>();
            definition->Id = id;
            definition->Icon.Asset2DKey = "Gear_Soul_Scythe";
            // The last is a token, which the list leaves out.
            definition->Token = id == 4;
            gear.push_back(definition);
        }
        content->Add(gear);
        CommonLocator::Register<IVersionContent>(content);
    }

    Ref<VersionContent> content = Make<VersionContent>(1);
};

TEST_F(CheatSectionTest, ACardWhoseIconComesAfterTheCloseIsNotShownAtTheNextOpening) {
    std::vector<Ref<CurrencyDefinition>> currencies;
    for (int64_t id = 1; id <= 2; ++id) {
        const auto definition = Make<CurrencyDefinition>();
        definition->Id = id;
        definition->Asset2DKey.Asset2DKey = "Currency" + std::to_string(id);
        currencies.push_back(definition);
    }
    const auto content = Make<VersionContent>(1);
    content->Add(currencies);
    CommonLocator::Register<IVersionContent>(content);
    // Registered before the page opens, so that the cards of both openings have to wait for their
    // icons.
    CommonLocator::Register<IAssetManager>(Make<LatePictures>());
    const auto page = Make<CheatCurrencyPageController>();
    page->OnTransitionIn(canvas->GetTransform());
    ASSERT_TRUE(page->IsOpen());
    // The cards wait for their icons; the page closes and opens again, on the same view from the pool, before they
    // come.
    page->Close();
    // No frame passes between the two openings, so the loads of the first are still under way. If
    // they put their cards in as they ended, the view would hold four, two for each opening.
    page->OnTransitionIn(canvas->GetTransform());
    StepSeconds(1);
    const auto shown = SceneNode::FindAllAnywhere<CheatCurrencyView>();
    const auto view = std::ranges::find_if(
        shown, [](const auto& candidate) { return candidate->GetSceneObject()->IsActiveInHierarchy(); });
    ASSERT_NE(view, shown.end());
    // The page's own list and the children of the view are counted apart, since a late card could
    // hang in the view without being in the list.
    EXPECT_EQ(page->Cards().size(), 2U);
    EXPECT_EQ((*view)->AchievementTabView->FindAllInChildren<CheatCurrencyPoolable>().size(), 2U)
        << "One card for each currency, none left from the closed opening.";
}

TEST_F(CheatGearTest, ATierChosenWhileTheGearIsDrawnIsDrawnNextAndEachEntryGrantsAtTheTierItShows) {
    const auto view = Assets::Instantiate("CheatGearView", canvas->GetTransform())->GetComponent<CheatGearView>();
    CommonLocator::Register<IAssetManager>(Make<LatePictures>());
    std::vector<ItemTier> granted;
    const auto lists =
        Make<CheatGearLists>(view, [&](Ref<IGearDefinition>, ItemTier tier) { granted.push_back(tier); });
    const Task<> opening = lists->Open();
    EXPECT_TRUE(lists->IsFilling()) << "The pictures come a frame late.";
    lists->SelectTier(ItemTier::Perfect3);
    EXPECT_EQ(lists->SelectedTier(), ItemTier::Perfect3);
    Await(opening);
    // The redraw for the tier chosen midway may go on after the opening's task, so the test also
    // waits for the filling to end before it reads the shown tier.
    StepUntil([&] { return !lists->IsFilling(); });
    EXPECT_EQ(lists->ShownTier(), ItemTier::Perfect3) << "The tier chosen during the fill is drawn after it.";

    const auto entries = view->GearGroup->Content->FindAllInChildren<GearItemWidget>();
    ASSERT_EQ(entries.size(), 3U) << "No token.";
    // The first and the last entry are two different items, so both clicks count although no frame
    // lies between them. The repeated click on the last entry, just as soon, is the one that is
    // dropped: the guard holds for an entry and not for the whole list.
    entries.front()->ClickedEmpty();
    entries.back()->ClickedEmpty();
    EXPECT_EQ(granted, (std::vector<ItemTier>{ItemTier::Perfect3, ItemTier::Perfect3}));
    entries.back()->ClickedEmpty();
    EXPECT_EQ(granted.size(), 2U) << "A double tap on one entry grants once.";
}

}  // namespace
}  // namespace Tarnwick
