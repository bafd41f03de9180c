/*
 * Sends the redirection manager names such as "INBOX" or "BATTLE_HELL" and checks whether the
 * target is visible, which screen ends on top and which data that screen receives. The fixture
 * registers three redirections up front; further ones are added as components inside the test that
 * needs them. A typical test declares the target window under its name, awaits Redirect() with a
 * switcher that forwards to the navigation, lets the UI settle and then reads the top window. Fake
 * services in the common locator stand in for the clock, the ads, the unlocks and the
 * requirements, and tests change their public fields between checks.
 */
#include <set>

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "game/launch/EndGameParameters.h"
#include "game/redirections/GameRedirections.h"
#include "game/redirections/ShopRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "platform/scene/SceneObject.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/navigation/EmptyState.h"

namespace Tarnwick {
namespace {

// Answers yes for any feature, so a lock cannot be what hides a redirection in these tests.
class AllUnlocked final : public IFeatureUnlockManager {
public:
    bool IsFeatureUnlocked(const UnlockableEnum&) override { return true; }
};

/// Remembers what it was opened with.
struct Target final : EmptyState {
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        data = info->GetData<BattleIndexParameters>();
        return CompletedTask();
    }
    // Static because the factory lambda creates the window and the test never holds the instance.
    // The value outlives the window and stays until the next transition overwrites it.
    static inline Ref<BattleIndexParameters> data;
};

// Bridges the switcher interface that Redirect() expects to the navigation under test. SwitchTo()
// returns a finished task as soon as the request is handed over, so a completed redirect does not
// prove that the window has appeared; tests call Settle() before they look at Top().
class Holder final : public IDisplayableSwitcher {
public:
    explicit Holder(Ref<ViewVortexManager> navigation) : navigation(std::move(navigation)) {}

protected:
    Task<> SwitchTo(std::string name, Boxed data) override {
        navigation->ShowDisplayable(std::move(name), std::move(data));
        return CompletedTask();
    }

private:
    Ref<ViewVortexManager> navigation;
};

/// Placements whose advertisement can be watched are listed.
class ListedAds final : public BlankAdActivityApi {
public:
    // Looks the id up on each call, so a test can change the set after the service has been
    // registered.
    bool IsAdAvailable(int64_t id) override { return available.contains(id); }

    std::set<int64_t> available;
};

class Redirections : public UiTest {
protected:
    Redirections() {
        RegisterRedirections();
        CommonLocator::Register<IFeatureUnlockManager>(Make<AllUnlocked>());
        manager = root->GetComponent<IUiRedirectionManager>();
        // Each component is converted to Ref<IRedirection> because a braced list in a range-for
        // must have a single element type.
        for (const auto& redirection :
             {Ref<IRedirection>(root->GetSceneObject()->AddComponent<InboxRedirection>()),
              Ref<IRedirection>(root->GetSceneObject()->AddComponent<JoyrideRedirection>()),
              Ref<IRedirection>(root->GetSceneObject()->AddComponent<BattleHellmodeRedirection>())})
            manager->RegisterRedirection(redirection);
    }

    // As a member it is constructed before the fixture's constructor body, so it already exists
    // when the redirections are registered there.
    AppServices services;
    Ref<IUiRedirectionManager> manager;
};

// The inbox is checked both before and after its window is declared: visibility does not depend on
// the window being known, while the redirect itself needs a window to show.
TEST_F(Redirections, TheInboxIsAlwaysReachable) {
    EXPECT_TRUE(manager->IsVisible("INBOX"));
    EXPECT_TRUE(manager->IsVisible("JOYRIDE")) << "Unlocked";
    DeclareDisplayable(DisplayableDefinition{
        "InboxWindow", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    EXPECT_TRUE(manager->IsVisible("INBOX"));
    EXPECT_TRUE(Await(manager->Redirect("INBOX", Make<Holder>(navigation))));
    Settle();
    EXPECT_EQ(Top(), "InboxWindow");
}

// One unlocked hell chapter gives the zero-based index 1 - 1 = 0, and the home screen receives it
// together with the hell mode.
TEST_F(Redirections, HellLeadsHomeOnTheHighestUnlockedHellChapter) {
    DeclareDisplayable(DisplayableDefinition{
        "MainState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<Target>()); }});
    EXPECT_TRUE(Await(manager->Redirect("BATTLE_HELL", Make<Holder>(navigation))));
    Settle();
    // Stops the test here when no parameters arrived, since the next two checks dereference them.
    ASSERT_TRUE(Target::data);
    EXPECT_EQ(Target::data->ProgressMode, ProgressMode::Hell);
    EXPECT_EQ(Target::data->BattleIndex, 0) << "Without a profile one hell chapter counts as unlocked";
}

// The redirection walks its placements in list order and follows the first whose ad is available.
// With {1, 2} available it goes to the inbox, with {2} alone to the home screen, and with none it
// is not visible.
TEST_F(Redirections, AnAdvertisementLeadsOnThroughItsFirstPlacementThatCanBeWatched) {
    DeclareDisplayable(DisplayableDefinition{
        "InboxWindow", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    DeclareDisplayable(DisplayableDefinition{
        "MainState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    // Keeps the concrete type at hand, so the set can be edited later through the same object that
    // the locator holds.
    const auto ads = Make<ListedAds>();
    CommonLocator::Register<IAdActivityApi>(ads);
    const auto watch = root->GetSceneObject()->AddComponent<WatchAdRedirection>();
    const auto inbox = root->GetSceneObject()->AddComponent<InboxRedirection>();
    const auto home = root->GetSceneObject()->AddComponent<BattleRedirection>();
    // The order of these entries is what the test relies on: swapping them would send the redirect
    // with both ads available to "MainState".
    watch->AdRedirections = {{.AdActivityDefinition = 1, .Redirection = inbox},
                             {.AdActivityDefinition = 2, .Redirection = home}};
    manager->RegisterRedirection(watch);
    EXPECT_FALSE(manager->IsVisible("WATCH_AD")) << "No advertisement can be watched";
    ads->available = {1, 2};
    EXPECT_TRUE(Await(manager->Redirect("WATCH_AD", Make<Holder>(navigation))));
    Settle();
    EXPECT_EQ(Top(), "InboxWindow") << "The first of two";
    ads->available = {2};
    EXPECT_TRUE(Await(manager->Redirect("WATCH_AD", Make<Holder>(navigation))));
    Settle();
    EXPECT_EQ(Top(), "MainState");

    const auto pass = root->GetSceneObject()->AddComponent<BattlepassRedirection>();
    manager->RegisterRedirection(pass);
    // The window is declared before the check, so the refusal below cannot come from a missing
    // screen.
    DeclareDisplayable(DisplayableDefinition{
        "BattlePassState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    EXPECT_FALSE(manager->CanRedirect("BATTLEPASS")) << "No pass runs without the battle pass client";
}

// A clock that stands at noon on 24 December 2026 and never advances, so events can be placed to
// the second around it.
class FixedTime final : public ITime {
public:
    // The return type is qualified because inside this class the plain name DateTime means the
    // method.
    Quorvel::DateTime DateTime() const override { return now; }
    Quorvel::DateTime now{2026, 12, 24, 12};
};

// Passes any requirement, which leaves the event's dates and settings to decide visibility.
class AnyRequirement final : public IRequirementCheckerClient {
public:
    bool Evaluate(const Ref<IRequirement>&) override { return true; }
};

// One event is moved around the fixed clock, and each check reads its current fields again. The
// window includes both ends, and a repeat shifts it by whole steps of RepeatEveryYears from its
// original year.
TEST_F(Redirections, ALiveOpsDungeonCountsFromItsFirstToItsLastInstant) {
    TestTables tables;
    const auto time = Make<FixedTime>();
    CommonLocator::Register<IVersionContent>(tables.Content);
    CommonLocator::Register<ITime>(time);
    CommonLocator::Register<IRequirementCheckerClient>(Make<AnyRequirement>());
    DeclareDisplayable(DisplayableDefinition{
        "LiveOpsEventState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<EmptyState>()); }});
    const auto redirection = root->GetSceneObject()->AddComponent<LiveOpsRedirection>();
    manager->RegisterRedirection(redirection);
    const auto event = tables.Add<LiveOpsEventDefinition>(1);
    // The window runs from 21 to 24 December at noon, so now is exactly its end.
    event->StartDate = time->now.AddDays(-3);
    event->EndDate = time->now;
    // The dates already fit here, so the settings type alone makes the next check fail.
    event->Settings = Make<ILiveOpsEventSettings>();
    EXPECT_FALSE(manager->IsVisible("LIVEOPS_EVENT")) << "An event without a single dungeon";
    event->Settings = Make<EventSingleDungeonSettings>();
    EXPECT_TRUE(manager->IsVisible("LIVEOPS_EVENT")) << "The last instant still counts";
    // A start one second after now is enough to hide the event.
    event->StartDate = time->now.AddSeconds(1);
    event->EndDate = time->now.AddDays(3);
    EXPECT_FALSE(manager->IsVisible("LIVEOPS_EVENT")) << "Not yet begun";
    // A yearly event of long ago runs again on its dates, and only on them.
    event->StartDate = time->now.AddYears(-5).AddDays(-1);
    // The original window spans 23 to 25 December 2021. Without a repeat it is long over; shifted
    // by five yearly steps it surrounds the current time.
    event->EndDate = time->now.AddYears(-5).AddDays(1);
    EXPECT_FALSE(manager->IsVisible("LIVEOPS_EVENT")) << "Ran once, five years ago";
    event->RepeatEveryYears = 1;
    EXPECT_TRUE(manager->IsVisible("LIVEOPS_EVENT")) << "Runs again this year";
    // Steps of two years from 2021 give 2023, 2025 and 2027, so 2026 is skipped.
    event->RepeatEveryYears = 2;
    EXPECT_FALSE(manager->IsVisible("LIVEOPS_EVENT")) << "Runs every other year, and not in this one";
    // The window now starts on 25 December 2022 and ends on 1 January 2023, across the new year.
    // Shifted to this year it starts tomorrow, and the running before it ended on 1 January 2026,
    // so neither holds the current time.
    event->StartDate = time->now.AddYears(-4).AddDays(1);
    event->EndDate = time->now.AddYears(-4).AddDays(8);
    event->RepeatEveryYears = 1;
    EXPECT_FALSE(manager->IsVisible("LIVEOPS_EVENT")) << "This year's running is still to come";
}

/// Remembers what the shop was opened with.
struct ShopTarget final : EmptyState {
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        opened = info->GetData<Shop::RedirectParameter>();
        return CompletedTask();
    }
    // Shared by all instances for the same reason as Target::data: the factory makes the window
    // out of the test's reach.
    static inline Ref<Shop::RedirectParameter> opened;
};

// The product id travels as boxed redirect data and must arrive in the shop's parameters.
TEST_F(Redirections, TheShopWithAPurchaseOpensOnTheItemItIsGiven) {
    const auto redirection = root->GetSceneObject()->AddComponent<ShopWithPurchaseRedirection>();
    manager->RegisterRedirection(redirection);
    DeclareDisplayable(DisplayableDefinition{
        "ShopState", {.Type = DisplayableType::Screen}, [] { return Ref<IDisplayable>(Make<ShopTarget>()); }});
    EXPECT_TRUE(manager->IsVisible("SHOP_AUTO_PURCHASE"));
    // The literal is spelled as int64_t so that the box holds that exact type and not a plain int.
    EXPECT_TRUE(Await(manager->Redirect("SHOP_AUTO_PURCHASE", Make<Holder>(navigation), Boxed(int64_t{7}))));
    Settle();
    const auto opened = ShopTarget::opened;
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->PurchaseProductId, std::optional<int64_t>(7));
    // The shop is steered by the product alone; no section is named beside it.
    EXPECT_TRUE(opened->Section.empty());
}

}  // namespace
}  // namespace Tarnwick
