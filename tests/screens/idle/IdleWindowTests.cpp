/*
 * Runs the idle window and its quick-earnings popup against a fake patrol service, and checks by
 * themselves the functions that merge a claim's rewards. The fixture registers the fakes in the
 * locator and keeps handles to them, so a test can change what the service reports before or after
 * a window opens. Tests then tap, step time and look at texts, button looks, the window on top and
 * the logged errors. Claims stop at a gate that the test resolves, so it can act while one is
 * still running. The clock moves only when a test sets it, apart from the seconds stepped for the
 * UI.
 */
#include <gtest/gtest.h>

#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/widgets/Module.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/rewards/shared/Reward.h"
#include "platform/toolkit/Inspector.h"
#include "screens/idle/IdlePopupWindow.h"
#include "screens/idle/IdleWindow.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/formatting/StartFormatting.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/elements/IconButtons.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;

/// The patrol as the server would tell it. A claim waits on its gate, then starts a new patrol.
class Patrol final : public IIdleEarningsApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<ClaimResult>> ClaimTimedEarnings() override {
        // Counted before the wait, so a second claim started while the first is held would show as
        // 2.
        ++claims;
        if (!co_await gate.GetTask()) co_return Refused();
        // Reached only when the gate gives true; a refused claim leaves the patrol time as it was.
        patrol = {};
        const auto result = Make<ClaimResult>();
        result->earnedStuff.xp = 10;
        result->earnedStuff.currencies = {MakeTransaction(Gold, 120)};
        co_return result;
    }
    Task<Ref<Result>> CheckCurrentEarningsInternal() override { co_return Make<Result>(); }
    Task<Ref<Tarnwick::GetEarningsInfo>> GetEarningsInfo() override {
        const auto info = Make<Tarnwick::GetEarningsInfo>();
        // A failed reading carries only the error; rates and gathered amounts stay unset.
        if (unreadable) {
            info->Error = "Idle/NoProfile";
            co_return info;
        }
        info->earningsPerHour.xpPerHour = 6;
        // The fraction tells cutting from rounding: 30.9 must show as 30, where rounding would
        // give 31. Without gold the key is missing altogether, which is not the same as a rate of
        // zero.
        if (withGold) info->earningsPerHour.currencyPerHour[static_cast<int32_t>(Gold)] = 30.9f;
        info->earnedStuff.patrolTime = patrol;
        info->earnedStuff.maxReached = full;
        // The gathered amounts grow with the fractional hours: 3 h 59 min is about 3.98 h, giving
        // 23.9 experience and 119.5 gold.
        info->earnedStuff.xp = static_cast<float>(patrol.TotalHours() * 6);
        info->earnedStuff.currencies[static_cast<int32_t>(Gold)] = static_cast<float>(patrol.TotalHours() * 30);
        co_return info;
    }
    Task<Ref<ClaimResult>> ClaimEnergyEarnings() override { return Quick("energy"); }
    Task<Ref<ClaimResult>> ClaimAdEarnings() override { return Quick("ad"); }
    Task<Ref<Result>> CheckOrCreateProfile() override { co_return Make<Result>(); }
    // Hands out the shared object itself, so a test that edits it later also changes what an open
    // popup already holds.
    Task<Ref<SkipTriesResult>> SkipTriesInfo() override { co_return tries; }
    Task<bool> MaxEarnings() override { co_return full; }
    Task<int32_t> CurrentHours() override { co_return static_cast<int32_t>(patrol.TotalHours()); }
    Task<> TimeSkip(int32_t) override { co_return; }

    // Common path of the energy and ad claims. The kind is noted before the wait, so the list
    // holds claims begun, not claims granted. The patrol time is left alone.
    Task<Ref<ClaimResult>> Quick(std::string kind) {
        quick.push_back(kind);
        if (!co_await gate.GetTask()) co_return Refused();
        const auto result = Make<ClaimResult>();
        result->earnedStuff.xp = 12;
        co_return result;
    }
    static Ref<ClaimResult> Refused() {
        const auto refused = Make<ClaimResult>();
        refused->Error = "Idle/NothingToClaim";
        return refused;
    }

    // One minute short of four hours, so that a display which rounds would show 4 and fail.
    TimeSpan patrol = TimeSpan::FromHours(3) + TimeSpan::FromMinutes(59);
    bool full = false;
    bool withGold = true;
    bool unreadable = false;
    int claims = 0;
    std::vector<std::string> quick;
    // One gate serves the timed, energy and ad claims alike. Until a test sets its result, a claim
    // stays pending.
    TaskCompletionSource<bool> gate;
    Ref<SkipTriesResult> tries = Make<SkipTriesResult>();
};

class QuickAds final : public BlankAdActivityApi {
public:
    // Gives the same activity whatever definition is asked for.
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return activity; }

    Ref<IAdActivity> activity = Make<IAdActivity>();
};

// Each test gets a fresh fixture, so patrol, gate and clock never carry over. The constructor body
// can register the fakes because members are built before it runs.
class IdleEarnings : public UiTest {
protected:
    IdleEarnings() {
        RegisterGameWidgets();
        RegisterIdleWindows();
        StartFormatting();
        tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
        // The price that the popup shows as "15"; tests find the energy button by that text.
        tables.Add<IdleEarningsDefinition>(1)->SkipEnergyCost = 15;
        CommonLocator::Register<IIdleEarningsApi>(Ref<IIdleEarningsApi>(patrol));
        CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(energy));
        CommonLocator::Register<IAdActivityApi>(Ref<IAdActivityApi>(Make<QuickAds>()));
        CommonLocator::Register<ITime>(Ref<ITime>(clock));
        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<BlankCurrencyApi>(1234)));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
        // Noon, so adding twelve hours lands exactly on the next midnight.
        clock->Set(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));
    }

    Ref<UIButton> Collect() const { return Showing<IdleView>()->CollectButton; }

    AppServices services;
    // Built from the services above, so it must stay declared after them.
    TestTables tables{services.Languages};
    Ref<Patrol> patrol = Make<Patrol>();
    Ref<BlankEnergyApi> energy = Make<BlankEnergyApi>();
    Ref<StaticTime> clock = Make<StaticTime>();
};

TEST_F(IdleEarnings, TheWindowShowsTheRatesTheWholeHoursAndWhatWasGathered) {
    Open("IdleWindow");
    EXPECT_TRUE(IsShowing("30/h")) << "The gold rate, cut to a whole number";
    EXPECT_TRUE(IsShowing("6/h"));
    EXPECT_TRUE(IsShowing("~ 3")) << "3 h 59 min is three whole hours";
    EXPECT_FALSE(IsShowing("The patrol is full. Claim it!"));
    EXPECT_FALSE(Collect()->LooksDisabled());
    EXPECT_TRUE(IsShowing("1,234")) << "The window's own top bar, with the wallet";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("idle_window");
}

TEST_F(IdleEarnings, AFullPatrolShowsItsMarkerAndAMissingGoldRateShowsNought) {
    // The patrol time is still 3 h 59 min here, so the marker has to take the place of the hours.
    patrol->full = true;
    patrol->withGold = false;
    Open("IdleWindow");
    EXPECT_TRUE(IsShowing("The patrol is full. Claim it!"));
    EXPECT_FALSE(IsShowing("~ 3"));
    EXPECT_TRUE(IsShowing("0/h"));
}

TEST_F(IdleEarnings, TheClaimOpensAfterTenMinutesOfPatrol) {
    // 9 min 59 s, one second short of the ten minutes a claim needs.
    patrol->patrol = TimeSpan::FromMinutes(10) - TimeSpan::FromSeconds(1);
    Open("IdleWindow");
    EXPECT_TRUE(IsShowing("~ 0"));
    EXPECT_TRUE(Collect()->LooksDisabled());
    const auto caption = Showing<IdleView>()->TimeText;
    ASSERT_TRUE(caption) << "The patrol's caption takes the claim's look";
    const Color closed = caption->GetColor();
    EXPECT_TRUE(IsShowing("1s")) << "The countdown in its units from the first frame, not as a count of seconds";
    // Only the clock moves, now to exactly ten minutes. The fake goes on reporting 9 min 59 s, so
    // the opening has to come from the clock and not from a new reading.
    clock->Set(clock->DateTime() + TimeSpan::FromSeconds(1));
    StepSeconds(0.3f);
    EXPECT_TRUE(Collect()->LooksDisabled()) << "The target time must lie strictly before now";
    clock->Set(clock->DateTime() + TimeSpan::FromMilliseconds(10));
    StepSeconds(0.3f);
    EXPECT_FALSE(Collect()->LooksDisabled());
    EXPECT_NE(caption->GetColor(), closed) << "Dim while the claim is closed, bright once it opens";
}

TEST_F(IdleEarnings, ADoubleTapClaimsOnceAndTheNewPatrolShowsAtOnce) {
    Open("IdleWindow");
    Tap("Claim");
    // The gate is still unresolved, so this tap arrives while the first claim is running.
    Tap("Claim");
    Settle();
    EXPECT_EQ(patrol->claims, 1);
    patrol->gate.SetResult(true);
    Settle();
    EXPECT_EQ(Top(), "RewardWindow");
    EXPECT_TRUE(Collect()->LooksDisabled()) << "The new patrol has not run ten minutes";
    EXPECT_TRUE(IsShowing("~ 0"));
    EXPECT_TRUE(IsShowing("10m 0s")) << "The new patrol's countdown, in minutes and seconds at once";
}

TEST_F(IdleEarnings, ARefusedClaimSaysSoAndOpensNoRewardWindow) {
    Open("IdleWindow");
    Tap("Claim");
    patrol->gate.SetResult(false);
    Settle();
    EXPECT_EQ(Top(), "IdleWindow");
    StepSeconds(0.5f);
    EXPECT_TRUE(IsShowing("There was a problem with claiming."));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"IdleWindow::ClaimHandler: Idle/NothingToClaim"});
}

TEST_F(IdleEarnings, AnUnreadablePatrolIsLoggedAndTheWindowKeepsWhatItShowed) {
    Open("IdleWindow");
    ASSERT_TRUE(IsShowing("~ 3"));
    patrol->unreadable = true;
    // A different time from the one shown: if the failed reading were used, the text would change
    // to "~ 5".
    patrol->patrol = TimeSpan::FromHours(5);
    // Far enough on for the window to read the patrol again. The exact match on one error also
    // fails if the reading is retried and logged repeatedly.
    clock->Set(clock->DateTime() + TimeSpan::FromSeconds(61));
    StepSeconds(0.5f);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"IdleViewController::SetupLabels: Idle/NoProfile"});
    EXPECT_TRUE(IsShowing("~ 3"));
    EXPECT_FALSE(Collect()->LooksDisabled());
}

TEST_F(IdleEarnings, InArabicEveryTextFits) {
    constexpr int64_t Arabic = 3;
    services.Texts->SelectUserLanguage(Arabic).Wait();
    patrol->tries->possibleEarns = EarnableStuff{.xp = 12.7f};
    Open("IdleWindow");
    EXPECT_TRUE(IsShowing("دورية القبور"));
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    const auto centre = [](const char* name) { return Inspector::FindByName(name).at(0)->GetScreenRect().Center().x; };
    EXPECT_GT(centre("Rates/Gold"), centre("Rates/Xp")) << "The rates read from the right, the gold first";
    EXPECT_GT(centre("Rates/Gold/Icon"), centre("Rates/Gold/Amount")) << "Each rate follows its icon";
    Screenshot("idle_window_arabic");
    TapAndSettle("Quick");
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("idle_quick_earnings_arabic");
}

// Experience adds up to 10 + 1 + 2 = 13 and energy to 5 + 7 = 12. Currencies are appended and not
// summed, so the two amounts of currency 2 stay apart as 3 and 4 behind the claim's own gold.
TEST(IdleReward, TheClaimAndItsExtraRewardsMergeInOrder) {
    ClaimResult claim;
    claim.earnedStuff.xp = 10;
    claim.earnedStuff.currencies = {MakeTransaction(Gold, 100)};
    for (const auto& [energy, xp, gems] : {std::tuple{5, 1, 3}, std::tuple{7, 2, 4}}) {
        const auto extra = Make<Reward>();
        extra->Energy = energy;
        extra->Xp = xp;
        extra->Currencies = {MakeTransaction(2, gems)};
        claim.earnedStuff.additionalRewards.push_back(extra);
    }
    const auto merged = IdleWindow::MergedReward(claim);
    EXPECT_EQ(merged->Xp, 13);
    EXPECT_EQ(merged->Energy, 12);
    // Stops the test here if the size is wrong, since the next lines index into the list.
    ASSERT_EQ(merged->Currencies.size(), 3u);
    EXPECT_EQ(merged->Currencies[1]->Amount, 3);
    EXPECT_EQ(merged->Currencies[2]->Amount, 4);
    EXPECT_TRUE(IdleWindow::AnythingToShow(*merged));

    Reward nothing;
    // An entry with amount zero does not count as something to show, though the list is not empty.
    nothing.Currencies = {MakeTransaction(Gold, 0)};
    EXPECT_FALSE(IdleWindow::AnythingToShow(nothing));
}

class QuickEarnings : public IdleEarnings {
protected:
    // Sets the fakes first, as the popup takes its tries when it opens. The assertion at the end
    // leaves only this helper; the calling test would run on.
    void OpenPopup(int32_t adTries, int32_t energyTries, int32_t energyHeld) {
        patrol->tries->adSkipsTodayRemaining = adTries;
        patrol->tries->energySkipsTodayRemaining = energyTries;
        patrol->tries->possibleEarns = EarnableStuff{.xp = 12.7f};
        energy->amount = energyHeld;
        Open("IdleWindow");
        TapAndSettle("Quick");
        ASSERT_EQ(Top(), "IdlePopupWindow");
    }
    Ref<IdlePopupView> Popup() const { return Showing<IdlePopupView>(); }
};

TEST_F(QuickEarnings, TheButtonsFollowTheTriesLeftAndTheEnergyHeld) {
    OpenPopup(0, 3, 15);
    EXPECT_TRUE(IsShowing("15")) << "The energy price";
    EXPECT_TRUE(IsShowing("12")) << "The block's experience";
    EXPECT_TRUE(Popup()->AdButton->LooksDisabled());
    EXPECT_FALSE(Popup()->EnergyButton->LooksDisabled()) << "Exactly the price";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("idle_quick_earnings");
    GoBack();
    Settle();

    // Each pair breaks one condition alone: 14 energy is one below the price with tries left, and
    // 100 energy is plenty with no tries.
    for (const auto& [tries, held] : {std::pair{3, 14}, std::pair{0, 100}}) {
        OpenPopup(2, tries, held);
        EXPECT_TRUE(Popup()->EnergyButton->LooksDisabled()) << tries << " tries, " << held << " energy";
        GoBack();
        Settle();
    }
}

// The tries count by the day: the popup left open over midnight offers the new day's, whose buttons take a tap.
TEST_F(QuickEarnings, LeftOpenOverMidnightThePopupShowsTheNewDaysTries) {
    // Energy of 50 covers the price, so only the missing tries close the energy button.
    OpenPopup(0, 0, 50);
    EXPECT_TRUE(Popup()->AdButton->LooksDisabled());
    EXPECT_TRUE(Popup()->EnergyButton->LooksDisabled());
    // The service already has new tries, but the popup must not take them before the day changes.
    patrol->tries->adSkipsTodayRemaining = 2;
    patrol->tries->energySkipsTodayRemaining = 3;
    StepSeconds(1);
    EXPECT_TRUE(Popup()->EnergyButton->LooksDisabled()) << "Within the day the tries shown stand";

    clock->Set(clock->DateTime() + TimeSpan::FromHours(12));
    StepSeconds(1);
    EXPECT_TRUE(IsShowing("3"));
    EXPECT_FALSE(Popup()->AdButton->LooksDisabled());
    EXPECT_FALSE(Popup()->EnergyButton->LooksDisabled());
    Tap("15");
    Settle();
    // The gate is never resolved here; the entry proves only that the tap started a claim.
    EXPECT_EQ(patrol->quick, std::vector<std::string>{"energy"});
}

TEST_F(QuickEarnings, AClaimRunsOnceGoesBackAndItsRewardShowsOnce) {
    OpenPopup(2, 3, 50);
    Tap("15");
    // Signals a watched ad directly, without playing one, while the energy claim is held at the
    // gate.
    Popup()->AdButton->AdWatched(nullptr);
    Settle();
    EXPECT_EQ(patrol->quick, std::vector<std::string>{"energy"}) << "The second claim came while the first ran";
    patrol->gate.SetResult(true);
    Settle();
    EXPECT_EQ(Top(), "RewardWindow");
    // Were the reward also queued by the window below, a second reward window would now be on top.
    Tap("CloseArea");
    Settle();
    EXPECT_EQ(Top(), "IdleWindow") << "The quick reward is not shown a second time";
}

TEST_F(QuickEarnings, AFailedClaimStillGoesBackAndShowsNothing) {
    OpenPopup(2, 3, 50);
    Tap("15");
    patrol->gate.SetResult(false);
    Settle();
    // Covers both halves at once: the popup has closed, and no reward window lies over the idle
    // window.
    EXPECT_EQ(Top(), "IdleWindow");
}

}  // namespace
}  // namespace Tarnwick
