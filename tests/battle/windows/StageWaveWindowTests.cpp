/*
 * Checks the pause between two stretches of a stage, first through the pure helpers that group
 * waves and rank rewards, then through the window itself in a stepped interface. The window tests
 * share a fixture whose stage has five waves, two of them pauses, so its bar shows three
 * stretches. A test fills a parameter record, opens the window with it, steps time or clicks, and
 * then reads the widgets, the counters raised by the record's actions and the reports kept by the
 * scripted stage service. A reward answer is set before the window opens, because the report goes
 * out during the opening.
 */
#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/Utils.h"
#include "battle/windows/stage_wave/StageWaveWindow.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/stage/shared/RewardTableExtension.h"
#include "support/ads/BlankAdActivityApi.h"
#include "ui/extension/ViewCache.h"

namespace Tarnwick {
namespace {

// A pause wins over a boss: Wave(true, true) would still be a pause.
Ref<IStageWave> Wave(bool pause, bool boss = false) {
    if (pause) return Make<WaveDefinitionPause>();
    if (boss) return Make<BossWaveDefinition>();
    return Make<RegularWaveDefinition>();
}

/// One interstitial, always due, that counts its showings.
class ShowingAds final : public BlankAdActivityApi {
public:
    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return true; }
    bool IsAdAvailable(int64_t) override { return true; }
    // Leaves `shown` alone, so that the counter speaks for interstitials and nothing else.
    Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity>) override {
        co_return std::pair<Ref<Result>, AdResult>{Make<Result>(), AdResult{.Success = true}};
    }
    // Counts and finishes without waiting for a frame or a delay, so a test needs no extra time
    // for the advertisement to play.
    Task<std::pair<Ref<Result>, AdResult>> WatchInterstitialAd(Ref<IAdActivity>) override {
        ++shown;
        co_return std::pair<Ref<Result>, AdResult>{Make<Result>(), AdResult{.Success = true}};
    }
    std::vector<Ref<IAdActivity>> GetAdsActivity() const override { return {activity}; }
    // The selection is ignored, so a lookup by any definition id finds this one activity.
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
    int shown = 0;
};

TEST(WaveStretches, APauseStartsANewStretchAndTheBarMarksTheCurrentOne) {
    using enum EnemyWaveType;
    // The two regular waves before the first pause fold into one Regular entry, the boss between
    // the pauses gives Boss, and the wave after the second pause gives the last Regular. Six waves
    // thus make three stretches.
    EXPECT_EQ(
        Utils::GetEnemyWaveTypes({Wave(false), Wave(false), Wave(true), Wave(false, true), Wave(true), Wave(false)}),
        (std::vector<EnemyWaveType>{Regular, Boss, Regular}));
    // A pause at the end has no wave after it and adds no empty stretch.
    EXPECT_EQ(Utils::GetEnemyWaveTypes({Wave(false), Wave(true)}), (std::vector<EnemyWaveType>{Regular}));
    EXPECT_TRUE(Utils::GetEnemyWaveTypes({}).empty());

    // Index 1 is the current stretch: index 0 lies before it and is Finished, index 2 lies after
    // it and is Locked.
    const auto entries = Utils::ConvertWavesToWaveWidgetStates({Regular, Boss, Regular}, 1);
    EXPECT_EQ(entries, (std::vector<WaveEntry>{{WaveWidgetType::NormalWave, WaveWidgetState::Finished},
                                               {WaveWidgetType::BossFight, WaveWidgetState::Actual},
                                               {WaveWidgetType::NormalWave, WaveWidgetState::Locked}}));
    // An index below the first stretch still marks the first as Actual, so the bar has a current
    // stretch even before any wave is reached.
    EXPECT_EQ(Utils::ConvertWavesToWaveWidgetStates({Regular}, -1).front().State, WaveWidgetState::Actual);
}

// The panel's rewards go by these keys, and those whose definition is unknown come first.
TEST(WaveRewardOrder, EachKindHasItsKeyAndOneWhoseDefinitionIsUnknownComesFirst) {
    TestTables tables;
    // Both currencies are rewards of type Currency, and their definition's Type tells them apart:
    // id 1 sorts with key 1, id 2 with key 3, after gear.
    tables.Add<CurrencyDefinition>(1, "Gold")->Type = CurrencyType::Currency;
    tables.Add<CurrencyDefinition>(2, "Bones")->Type = CurrencyType::Resource;
    tables.Add<GearDefinition>(3, "Sword");
    tables.Add<GearTemplateDefinition>(4, "Any sword");
    tables.Add<RuneTemplateDefinition>(5, "Any rune");
    // Id 99 is in none of the tables, so those rows cover a known kind with a missing definition.
    // Energy and the unreadable type get the same -1, which sorts ahead of Xp at 0.
    const struct {
        RewardTypeReference reference;
        int32_t order;
    } cases[] = {
        {RewardTypeReference::To(RewardType::Xp), 0},
        {RewardTypeReference::To(RewardType::Currency, 1), 1},
        {RewardTypeReference::To(RewardType::GearItem, 3), 2},
        {RewardTypeReference::To(RewardType::Currency, 2), 3},
        {RewardTypeReference::To(RewardType::GearTemplate, 4), 4},
        {RewardTypeReference::To(RewardType::RuneTemplate, 5), 5},
        {RewardTypeReference::To(RewardType::RuneTemplate, 99), -1},
        {RewardTypeReference::To(RewardType::GearTemplate, 99), -1},
        {RewardTypeReference::To(RewardType::Currency, 99), -1},
        {RewardTypeReference::To(RewardType::Energy), -1},
        {{.Type = "Nonsense"}, -1},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Utils::GetRewardOrder(row.reference), row.order)
            << row.reference.Type << " " << row.reference.DefinitionId();
    }
}

class StageWaveWindowTest : public WindowsTest {
protected:
    StageWaveWindowTest() {
        // Indices 1 and 3 are the pauses, leaving a regular stretch, a boss stretch and a regular
        // stretch. The expected bar states and the five bar parts below all follow from this list.
        const auto setup = tables.Add<StageEnemiesDefinition>(1, "Waves");
        setup->StageWaves = {Wave(false), Wave(true), Wave(false, true), Wave(true), Wave(false)};
        stage = tables.Add<StageDefinition>(1, "Stage");
        // Points at the enemies definition by its id. Both definitions may have id 1 because they
        // are of different types.
        stage->EnemySetup = 1;
    }

    // Describes the pause after the first stretch. CurrentWave is the zero-based index of the
    // stretch about to start, so 1 means that stretch 0 was just cleared and the boss is next.
    // With a maximum of 100, `health` reads as a percentage. The actions merely count their calls
    // and change nothing in the record.
    Ref<StageWaveWindowParameters> Pause(int32_t health) {
        const auto record = Make<StageWaveWindowParameters>();
        record->CurrentWave = 1;
        record->StageDefinition = stage;
        record->StageId = 1;
        record->PlayerHealth = health;
        record->PlayerMaxHealth = 100;
        record->StartWaveAction = [this] { ++starts; };
        record->HealAction = [this] { ++heals; };
        return record;
    }

    /// The stage service answers that the pause brought 5 gems on top of 30 gold earned before it.
    void AnswerRewards() {
        // Fills the one answer object that the service hands out for each report, so this has to
        // run before the report is answered.
        stages->waveAnswer->NewReward = Make<RewardTable>();
        stages->waveAnswer->NewReward->Rewards = {RewardTableExtension::CreateRewardRow(RewardType::Currency, Gems, 5)};
        stages->waveAnswer->PreviousReward = Make<RewardTable>();
        stages->waveAnswer->PreviousReward->Rewards = {
            RewardTableExtension::CreateRewardRow(RewardType::Currency, Gold, 30)};
    }

    /// The reward widgets that the panel shows, hidden window or not.
    static size_t ShownRewards(const Ref<StageWaveWindowView>& view) {
        // A closed window's view is inactive but still cached, so inactive children must be
        // searched too. IsActiveSelf then reads the widget's own flag, whatever its parents'
        // state.
        const auto widgets =
            view->RewardPanel->GetSceneObject()->FindAllInChildren<RewardItemWidget>(Inactive::Include);
        return static_cast<size_t>(std::ranges::count_if(
            widgets, [](const auto& widget) { return widget->GetSceneObject()->IsActiveSelf(); }));
    }

    Ref<StageDefinition> stage;
    int32_t starts = 0;
    int32_t heals = 0;
};

TEST_F(StageWaveWindowTest, TheBarMovesOnAndTheNextWaveStartsOnce) {
    const auto record = Pause(40);
    Open("StageWaveWindow", Box(record));
    // The window writes the stretches it derived from the stage back into the caller's record,
    // which is why the test keeps hold of it.
    EXPECT_EQ(record->WaveTypes,
              (std::vector<EnemyWaveType>{EnemyWaveType::Regular, EnemyWaveType::Boss, EnemyWaveType::Regular}));
    const auto view = Showing<StageWaveWindowView>();
    ASSERT_TRUE(view);
    const auto& widgets = view->WaveProgression->Widgets();
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(view->WaveProgression->Connectors().size(), 2u);
    EXPECT_EQ(widgets[0]->State(), WaveWidgetState::Actual) << "Before the move the cleared stretch is current.";
    // Long enough for the bar's move from stretch 0 to stretch 1 to end.
    StepSeconds(3);
    EXPECT_EQ(widgets[0]->State(), WaveWidgetState::Finished);
    EXPECT_EQ(widgets[1]->State(), WaveWidgetState::Actual);
    EXPECT_EQ(view->WaveProgression->Connectors()[0]->State(), WaveWidgetState::Finished);
    EXPECT_TRUE(view->HealForAdButton->GetSceneObject()->IsActiveSelf()) << "Hurt: the heal is offered.";
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("stage_wave_window");

    // Reports the advertisement as watched directly, so no advertisement service is needed here.
    view->HealForAdButton->AdWatched(nullptr);
    StepSeconds(1.5f);
    EXPECT_EQ(heals, 1);
    // HealAction does no more than count, so the bar fills by the window's own doing, not through
    // a changed health value.
    EXPECT_NEAR(view->HealthBar->Fill(), 1, 1e-4f);
    EXPECT_FALSE(view->HealForAdButton->GetSceneObject()->IsActiveSelf());

    // Both clicks land before any frame is stepped, so the second meets a window that has already
    // accepted the first.
    view->StartWaveButton->Click();
    view->StartWaveButton->Click();
    Settle();
    EXPECT_EQ(starts, 1);
    EXPECT_NE(Top(), "StageWaveWindow");
}

TEST_F(StageWaveWindowTest, AnInterstitialOnTheFirstTapLeavesTheOverlayToStartTheWave) {
    const auto ads = Make<ShowingAds>();
    CommonLocator::Register<IAdActivityApi>(ads);
    // Id 8 is the one that the player's selection names below.
    tables.Add<AdActivityDefinition>(8, "WavePause")->AdType = AdType::Interstitial;
    Open("StageWaveWindow", Box(Pause(100)));
    StepSeconds(1);
    const auto view = Showing<StageWaveWindowView>();
    view->UIInterstitialAdPlayer = view->GetSceneObject()->AddComponent<UIInterstitialAdPlayer>();
    view->UIInterstitialAdPlayer->adActivityDefinitionSelection = 8;

    // This click goes to the interstitial first; the wave has to wait for a second click, on the
    // overlay.
    view->StartWaveButton->Click();
    Settle();
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(starts, 0) << "The window waits behind its continue overlay.";
    EXPECT_EQ(Top(), "StageWaveWindow");
    EXPECT_TRUE(view->ContinueOverlayRoot->IsActiveSelf());
    // The window is transparent yet still on top, so the overlay is what the player sees and can
    // press.
    EXPECT_EQ(view->WindowRoot->GetAlpha(), 0);

    view->ContinueOverlayButton->Click();
    Settle();
    EXPECT_EQ(ads->shown, 1) << "No second interstitial.";
    EXPECT_EQ(starts, 1);
    EXPECT_NE(Top(), "StageWaveWindow");
    view->UIInterstitialAdPlayer = nullptr;
}

TEST_F(StageWaveWindowTest, TheBarIsBuiltWhileTheBattleLoadsAndEachPauseRestylesTheSameStretches) {
    // Collects the stretch widgets, then the connectors. Comparing two such lists compares
    // references, so equality means the very same objects in the same order, not just equally
    // many.
    const auto stretchesOf = [](const Ref<StageWaveWindowView>& view) {
        std::vector<Ref<Quorvel::Object>> built;
        for (const auto& widget : view->WaveProgression->Widgets()) built.push_back(widget);
        for (const auto& connector : view->WaveProgression->Connectors()) built.push_back(connector);
        return built;
    };
    // The stage alone is enough to build the bar; wave, health and actions come with the real
    // pause.
    const auto loading = Make<StageWaveWindowParameters>();
    loading->StageDefinition = stage;
    Await(CommonLocator::Get<IViewCacheManager>()->PrepareView({"StageWaveWindowView", DisplayableType::Window},
                                                               Box(loading)));
    const auto cached = root->FindInChildren<StageWaveWindowView>(Inactive::Include);
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->GetSceneObject()->IsActiveInHierarchy()) << "Prepared, the view stays cached.";
    const auto prepared = stretchesOf(cached);
    ASSERT_EQ(prepared.size(), 5u) << "Three stretches and the two lines between them.";

    Open("StageWaveWindow", Box(Pause(40)));
    const auto view = Showing<StageWaveWindowView>();
    ASSERT_EQ(view, cached);
    EXPECT_EQ(stretchesOf(view), prepared) << "The first pause builds no stretch.";
    StepSeconds(1);
    EXPECT_TRUE(view->AdButtonPanel->IsActiveSelf());
    view->StartWaveButton->Click();
    Settle();
    EXPECT_FALSE(view->AdButtonPanel->IsActiveSelf()) << "Cached, the view keeps the heal's panel hidden.";

    const auto second = Pause(40);
    // The states below are read before the bar moves, so the cleared stretch, index 2 - 1 = 1, is
    // still the current one and stretch 2 is locked.
    second->CurrentWave = 2;
    Open("StageWaveWindow", Box(second));
    EXPECT_EQ(stretchesOf(view), prepared);
    const auto& widgets = view->WaveProgression->Widgets();
    EXPECT_EQ(widgets[0]->State(), WaveWidgetState::Finished);
    EXPECT_EQ(widgets[1]->State(), WaveWidgetState::Actual);
    EXPECT_EQ(widgets[2]->State(), WaveWidgetState::Locked);
    EXPECT_EQ(view->WaveProgression->Connectors()[0]->State(), WaveWidgetState::Finished);
    EXPECT_EQ(view->WaveProgression->Connectors()[1]->State(), WaveWidgetState::Locked);
}

TEST_F(StageWaveWindowTest, TheReportGoesAsThePauseOpensAndItsAnswerFillsTheRewardsOnce) {
    AnswerRewards();
    const auto record = Pause(40);
    record->EnemyKills = {{7, 12}};
    Open("MainState");
    // Shown through the navigation and stepped by hand, so that the test can stop at the first
    // frame in which the view exists.
    navigation->ShowDisplayable("StageWaveWindow", Box(record));
    ASSERT_TRUE(StepUntil([&] { return Showing<StageWaveWindowView>() != nullptr; }));
    // Changed after the opening on purpose: a report that read the record late would carry 13
    // instead of 12.
    record->EnemyKills = {{7, 13}};
    EXPECT_TRUE(stages->reports.empty()) << "The frame that opens the window is full already.";
    Step();
    ASSERT_EQ(stages->reports.size(), 1u) << "Sent while the window opens, and the battle is still paused.";
    Settle();
    // The report names the cleared stretch, one before the record's CurrentWave of 1.
    EXPECT_EQ(stages->reports[0]->Wave, 0);
    EXPECT_EQ(stages->reports[0]->HealthAfterWave, 40);
    EXPECT_EQ(stages->reports[0]->EnemyKills, (OrderedMap<int64_t, int32_t>{{7, 12}})) << "As the window opened.";
    const auto view = Showing<StageWaveWindowView>();
    StepSeconds(3);
    EXPECT_EQ(ShownRewards(view), 2u) << "The gold and the gems.";
    EXPECT_EQ(stages->reports.size(), 1u) << "The panel's play shows the answer; it does not report again.";
}

TEST_F(StageWaveWindowTest, AWindowClosedBeforeItsRewardsShowIsLeftEmptyYetItsReportGoes) {
    AnswerRewards();
    Open("StageWaveWindow", Box(Pause(40)));
    const auto view = Showing<StageWaveWindowView>();
    // Clicked right after the opening, before the panel has had its turn to show the rewards.
    view->StartWaveButton->Click();
    // The same three seconds in which an open window shows both rewards, so a late answer would
    // have had time to appear.
    StepSeconds(3);
    EXPECT_EQ(starts, 1);
    EXPECT_NE(Top(), "StageWaveWindow");
    EXPECT_EQ(stages->reports.size(), 1u) << "The stage service still hears of the wave.";
    EXPECT_EQ(ShownRewards(view), 0u) << "Nothing would show them, and the next opening would wake them to hide them.";
}

TEST_F(StageWaveWindowTest, AtFullHealthTheHealIsNotOffered) {
    Open("StageWaveWindow", Box(Pause(100)));
    StepSeconds(1);
    const auto view = Showing<StageWaveWindowView>();
    // The panel and the button in it are switched separately: at full health the panel still
    // appears, without its button.
    EXPECT_TRUE(view->AdButtonPanel->IsActiveSelf());
    EXPECT_FALSE(view->HealForAdButton->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
