/*
 * Exercises the advertisement button and the interstitial player against an advertisement service,
 * a blocking layer and an analytics hub that count or record what reaches them. The fixture
 * registers all three in CommonLocator before a widget is made. A watch then passes through the
 * layer, the start report, the service and the end report, and a successful one on the button
 * calls AdWatched. The tests set the service's outcome and check that the layer, the reports and
 * the rewards agree with it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Sprite.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {
namespace {

/// One placement that is always available; its watch fails as it is told.
class FailingAds final : public BlankAdActivityApi {
public:
    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return true; }
    bool IsAdAvailable(int64_t) override { return true; }
    Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity>) override {
        // Counted before the throw, so a failed watch is counted too.
        ++watches;
        if (throws) throw InvalidOperationException("The advertisement service went away.");
        co_return std::pair<Ref<Result>, AdResult>{Make<Result>(), outcome};
    }
    Task<std::pair<Ref<Result>, AdResult>> WatchInterstitialAd(Ref<IAdActivity> activity) override {
        // Interstitials share the counter, the throw flag and the outcome of rewarded
        // advertisements, so one setting governs both.
        return WatchRewardAd(std::move(activity));
    }
    std::vector<Ref<IAdActivity>> GetAdsActivity() const override { return {activity}; }
    // The selection is ignored: whatever placement is asked for, 5 or 9, the answer is the same
    // activity.
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
    AdResult outcome{.Success = true, .ADData = "shown"};
    // Watches fail from the outset, so a test that needs one to get through must clear this first.
    // While it is set, the outcome is not used.
    bool throws = true;
    int watches = 0;
};

class CountingLayer final : public IBlockingLayer {
public:
    Task<> Show() override {
        ++shown;
        return CompletedTask();
    }
    Task<> Hide() override {
        ++hidden;
        return CompletedTask();
    }
    // True while a show has no matching hide: one shown and none hidden covers the screen, one of
    // each does not.
    bool Covers() const { return shown > hidden; }

    int shown = 0;
    int hidden = 0;
};

/// Keeps the states of the impressions it is told of.
class RecordingHub final : public AnalyticsHubManager {
public:
    void LogAdImpression(const Ref<IAdActivity>&, std::optional<Platform::AdInfo>, AdWatchState state, int32_t,
                         const AdGameContext&, std::optional<Platform::ServiceError>) override {
        states.push_back(state);
        // Called after the state is stored, so a test can look at the layer at the very moment of
        // the report. The check is needed because calling an empty std::function throws.
        if (logged) logged();
    }

    std::vector<AdWatchState> states;
    std::function<void()> logged;
};

class AdButtonTest : public UiTest {
protected:
    AdButtonTest() {
        RegisterGameWidgets();
        CommonLocator::Register<IAdActivityApi>(ads);
        CommonLocator::Register<IBlockingLayer>(layer);
        CommonLocator::Register<IAnalyticsHubManager>(hub);
    }

    /// A panel with one advertisement button, "Watch", of these settings.
    Ref<UIAdButton> AddWatchButton(const std::string& settings) {
        // The settings are pasted between the braces of a YAML mapping, so they must be written as
        // "key: value" pairs parted by commas.
        AddTemplates("AdPanel:\n  /Watch(GreenButton): {control: UIAdButton, text: Watch, UIAdButton: {" + settings +
                     "}}\n");
        return AddPanel("AdPanel")->FindInChildren<UIAdButton>();
    }

    AppServices services;
    Ref<FailingAds> ads = Make<FailingAds>();
    Ref<CountingLayer> layer = Make<CountingLayer>();
    Ref<RecordingHub> hub = Make<RecordingHub>();
};

TEST_F(AdButtonTest, TheBlockingLayerComesDownWhenTheWatchFailsOrSucceeds) {
    const auto button = AddWatchButton("showBlockingLayer: true, adActivityDefinitionId: 5");
    ASSERT_TRUE(button);
    int rewards = 0;
    button->AdWatched = [&](const Ref<IAdActivity>&) { ++rewards; };
    Step();
    TapAndSettle("Watch");
    // Takes away whatever the failed watch logged, without checking how much it was.
    TakeErrors();
    EXPECT_EQ(ads->watches, 1);
    EXPECT_EQ(layer->shown, 1);
    EXPECT_EQ(layer->hidden, 1) << "The layer would swallow every touch from now on.";
    EXPECT_EQ(rewards, 0);

    // The same button is tapped again, which shows that a failure does not leave it stuck. The
    // layer's counts add up over both taps, so they go from 1 to 2, while the reward appears for
    // the first time.
    ads->throws = false;
    StepSeconds(0.5f);
    TapAndSettle("Watch");
    EXPECT_EQ(layer->shown, 2);
    EXPECT_EQ(layer->hidden, 2);
    EXPECT_EQ(rewards, 1);
}

// The showing is timed from under the layer, and its reward comes before the layer lifts: nothing of the window moves
// under a layer already gone, and the time logged is the advertisement's alone.
TEST_F(AdButtonTest, AWatchIsLoggedAndRewardedWhileTheLayerCoversTheScreen) {
    const auto button = AddWatchButton("showBlockingLayer: true, adActivityDefinitionId: 5");
    ASSERT_TRUE(button);
    ads->throws = false;
    std::vector<bool> covered;
    // Both callbacks write to one list. A lost report or reward would shorten it, so comparing it
    // with three true values checks the number of calls as well as the cover.
    hub->logged = [&] { covered.push_back(layer->Covers()); };
    button->AdWatched = [&](const Ref<IAdActivity>&) { covered.push_back(layer->Covers()); };
    Step();
    TapAndSettle("Watch");
    EXPECT_EQ(covered, (std::vector<bool>{true, true, true}))
        << "The start, the end and the reward, each under the layer";
    EXPECT_FALSE(layer->Covers());
}

// While the placement has uses that show no advertisement, the button wears the look of a free claim, where its
// template gives one; a tap claims at once, with no layer and no report.
TEST_F(AdButtonTest, WithFreeChargesLeftTheButtonWearsItsFreeLookAndClaimsWithoutAnAdvertisement) {
    const auto button = AddWatchButton("showBlockingLayer: true, adActivityDefinitionId: 5, freeChargeSprite: Gift");
    ASSERT_TRUE(button);
    ads->throws = false;
    // Set before the refresh below, which is what brings the button's look into line with the
    // charges.
    ads->activity->MetaFreeChargesLeft = 1;
    int rewards = 0;
    button->AdWatched = [&](const Ref<IAdActivity>&) { ++rewards; };
    Await(button->Refresh());
    // These two assertions stop the test before the key is read through a missing image or sprite.
    ASSERT_TRUE(button->GetTargetImage());
    ASSERT_TRUE(button->GetTargetImage()->GetSprite());
    EXPECT_EQ(button->GetTargetImage()->GetSprite()->GetKey(), "Gift");
    EXPECT_FALSE(button->LooksDisabled());

    TapAndSettle("Watch");
    EXPECT_EQ(rewards, 1);
    // The reward alone would not tell a claim from a watched advertisement; the untouched layer
    // and the empty report list do.
    EXPECT_EQ(layer->shown, 0);
    EXPECT_TRUE(hub->states.empty());
}

// A window that disables the button once its set-up has checked it, as the yard's pick does when no reshuffle is left:
// the button looks disabled from the next frame and a click watches nothing.
TEST_F(AdButtonTest, DisabledAfterItsCheckItLooksDisabledAndWatchesNothing) {
    const auto button = AddWatchButton("adActivityDefinitionId: 5");
    ASSERT_TRUE(button);
    ads->throws = false;
    int rewards = 0;
    button->AdWatched = [&](const Ref<IAdActivity>&) { ++rewards; };
    button->SetAdActivityDefinitionId(5);
    // The button must look ready first, otherwise its disabled look further down would prove
    // nothing about IsDisabled.
    ASSERT_FALSE(button->LooksDisabled()) << "An advertisement is ready";
    button->IsDisabled = true;
    Step();
    EXPECT_TRUE(button->LooksDisabled());
    // The button is clicked directly, so the click reaches it whatever it looks like, and it is
    // the button itself that must refuse.
    button->Click();
    StepSeconds(0.5f);
    EXPECT_EQ(ads->watches, 0);
    EXPECT_EQ(rewards, 0);

    button->IsDisabled = false;
    // Clearing the flag does not bring the look back by itself; frames have to pass for the check
    // to run again.
    StepSeconds(1);
    EXPECT_FALSE(button->LooksDisabled()) << "Its check runs again";
}

TEST_F(AdButtonTest, AWatchIsReportedFromItsStartToHowItEndedAndASkippedOneRewardsNothing) {
    const auto button = AddWatchButton("adActivityDefinitionId: 5");
    int rewards = 0;
    button->AdWatched = [&](const Ref<IAdActivity>&) { ++rewards; };
    ads->throws = false;
    Step();
    TapAndSettle("Watch");
    // A success gives Start then Completed. The list is cleared before each later watch, so each
    // comparison sees the reports of one watch.
    EXPECT_EQ(hub->states, (std::vector<AdWatchState>{AdWatchState::Start, AdWatchState::Completed}));
    EXPECT_EQ(rewards, 1);

    hub->states.clear();
    // Neither success nor an error is given, which is reported as Skipped. The next outcome
    // differs from this one in its ErrorInfo alone, and that turns the report into FailedToShow.
    ads->outcome = AdResult{.Success = false, .ADData = "shown"};
    StepSeconds(0.5f);
    TapAndSettle("Watch");
    EXPECT_EQ(hub->states, (std::vector<AdWatchState>{AdWatchState::Start, AdWatchState::Skipped}));
    // The count still holds the reward of the first watch, so 1 means that nothing was added.
    EXPECT_EQ(rewards, 1) << "A skipped advertisement pays nothing";

    hub->states.clear();
    ads->outcome = AdResult{.Success = false, .ADData = "shown", .ErrorInfo = "no fill"};
    StepSeconds(0.5f);
    TapAndSettle("Watch");
    EXPECT_EQ(hub->states, (std::vector<AdWatchState>{AdWatchState::Start, AdWatchState::FailedToShow}));
}

TEST_F(AdButtonTest, AnInterstitialPlaysUnderTheLayerOnlyForAPlacementOfTheGameData) {
    TestTables tables;
    const auto player = NewComponent<UIInterstitialAdPlayer>();
    player->showBlockingLayer = true;
    // The tables hold no placement 9 yet. The service would return an activity for any selection,
    // so the refusal below must come from the game data.
    player->adActivityDefinitionSelection = 9;
    EXPECT_FALSE(Await(player->TriggerAd()));
    EXPECT_EQ(TakeErrors().size(), 1u) << "A placement missing from the game data is logged";

    tables.Add<AdActivityDefinition>(9);
    ads->throws = false;
    EXPECT_TRUE(Await(player->TriggerAd()));
    // The count spans both calls, so 1 also shows that the refused call never raised the layer.
    EXPECT_EQ(layer->shown, 1);
    EXPECT_EQ(layer->hidden, 1);
    EXPECT_EQ(hub->states, (std::vector<AdWatchState>{AdWatchState::Start, AdWatchState::Completed}));

    ads->throws = true;
    // Two things must hold at once: the exception still reaches the caller, and the layer is
    // hidden on the way out, taking the count from 1 to 2.
    EXPECT_THROW(Await(player->TriggerAd()), InvalidOperationException);
    TakeErrors();
    EXPECT_EQ(layer->hidden, 2) << "The layer comes down when the watch throws";
}

}  // namespace
}  // namespace Tarnwick
