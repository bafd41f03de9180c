/*
 * Plays rewarded and interstitial placements through the client API and the server, then compares
 * the answers with the server's tables, the wallet and the adapter's count of shows. The fixture
 * fills the definitions and starts the server; NewApi then makes a client and loads it, which
 * creates the player's records. From there a watch goes from the client's checks to the adapter
 * and on to the server's report, while Send skips the client to reach the server's own checks.
 * Time comes from a clock that the tests set. The cycle rules and the mediation adapter are tested
 * on their own, without that fixture.
 */
#include "framework/core/Times.h"
#include "game_logic/ads/Module.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/ads/server/AdActivityService.h"
#include "game_logic/ads/shared/AdDefinitionActivityExtensions.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/timed/TimedTest.h"

namespace Tarnwick {
namespace {

using namespace AdServiceConstants;
namespace Rules = AdDefinitionActivityExtensions;

// The ids of the currency that a watch pays and of the statistic that it raises. They differ, so
// one cannot pass for the other in a check.
constexpr int64_t Token = 6;
constexpr int64_t Watched = 17;

/// Answers every requirement that is set as it is told.
class Checker final : public IRequirementCheckerService, public IRequirementCheckerClient {
public:
    // A requirement that is not set counts as met, whatever the flag says; one that is set follows
    // the flag.
    bool IsRequirementSatisfied(const ActionContext&, const Ref<IRequirement>& requirement) override {
        return !requirement || holds;
    }
    bool Evaluate(const Ref<IRequirement>& requirement) override { return !requirement || holds; }

    // False by default, so the premium requirement in the limits fails and the window applies
    // until a test turns this on. One checker serves client and server, so the flag switches both
    // sides.
    bool holds = false;
};

/// An adapter whose shows end at once, as it is told.
class FakeAdapter final : public IAdNetworkAdapter, public IAdNetworkAdapterFactory {
public:
    // The factory hands out itself, so every client made in a test shares this adapter's
    // readiness, outcome and count of shows.
    Ref<IAdNetworkAdapter> Create() override { return Ref<IAdNetworkAdapter>(this); }
    Task<> Init() override { co_return; }
    bool IsRewardedAdReady() override { return ready; }
    Task<AdResult> ShowRewardedAd() override {
        ++shows;
        // Runs between the start of the show and its result, so a test can look at the state while
        // the advertisement is up. It is checked first because calling an empty std::function
        // throws.
        if (whileShown) whileShown();
        co_return outcome;
    }
    bool IsInterstitialAdReady() override { return ready; }
    Task<AdResult> ShowInterstitialAd() override {
        ++shows;
        if (whileShown) whileShown();
        co_return outcome;
    }
    Task<std::optional<std::string>> ManageExistingPrivacySettings() override { co_return std::nullopt; }

    bool ready = true;
    // The text marks a result that came from the adapter; a watch granted without an advertisement
    // leaves ADData empty.
    AdResult outcome{.Success = true, .ADData = "Local unit"};
    int shows = 0;
    std::function<void()> whileShown;
};

class AdsFeature : public TimedTest {
protected:
    // The definitions are already in the tables when this body runs, because the member
    // initialisers added them; the body fills them in through the same references.
    AdsFeature() {
        RegisterRequirementsTypes();
        RegisterAdsTypes();
        RegisterAdsServer(registry);
        // The same checker is given to the server's registry and to the client's locator, before
        // the server starts.
        registry.Provide<IRequirementCheckerService>(checker);
        CommonLocator::Register<IRequirementCheckerClient>(checker);
        Start();
        tables.Add<CurrencyDefinition>(Token, "internal_ad");
        revive->AdType = AdType::RewardedVideo;
        // A single use that no passing of time refills, so a spent placement stays spent until a
        // reset is asked for.
        revive->ResetType = AdActivityResetType::Manual;
        revive->WatchAmount = 1;
        revive->InternalRewardToken = Token;
        revive->WatchStatistic = Watched;
        // Three uses a day, with a second cycle on top that allows three uses and makes the first
        // one free. AdType keeps its default, which is treated as a rewarded video.
        daily->ResetType = AdActivityResetType::PerDay;
        daily->WatchAmount = 3;
        daily->InternalRewardToken = Token;
        daily->MetaCycleResetType = AdActivityResetType::PerDay;
        daily->MetaCycleFreeCharges = 1;
        daily->MetaCycleMaxUses = 3;
        // Neither a reset type nor an amount is set, so this placement has no budget of its own.
        interstitial->AdType = AdType::Interstitial;
        interstitial->InternalRewardToken = Token;
        // The window covers all rewarded videos of a player together: two within an hour, whatever
        // the placement, unless IsAdFree is satisfied.
        limits->RvGlobalCooldownHours = 1;
        limits->RvGlobalWatchAmount = 2;
        limits->IsAdFree = Make<HasPremiumAccountRequirement>();
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_FALSE(wallet->Load().Result()->HasError());
    }

    // Makes a client with nothing cached and loads it from the server, so a second call in a test
    // acts as a restart of the game. The lambda reads the fixture's flag at the moment it is
    // asked.
    Ref<IAdActivityApi> NewApi() {
        const auto api = MakeAdActivityApi();
        api->Init(adapter, time, [this] { return adFree; }).Result();
        api->Load().Result();
        return api;
    }

    // Reads the row in the server's table, not the client's cached copy, and takes the id of the
    // placement, not of the record. The result is empty if there is no row. Writing through it
    // changes the server's state, which one test uses to make the two sides disagree.
    Ref<IAdActivity> Record(int64_t definition) {
        return Table<AdActivity>().FirstOfUser(session->UserId, &AdActivity::Definition, definition);
    }
    int64_t Statistic(int64_t id) { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, id)->Value; }

    // Builds the bare report for Send, which goes past the client's checks. It needs the id of the
    // player's record, not that of the definition.
    static Ref<AdWatchedRequest> Watch(int64_t recordId) {
        const auto request = Make<AdWatchedRequest>();
        request->AdActivityId = recordId;
        return request;
    }

    const Ref<Checker> checker = Make<Checker>();
    const Ref<FakeAdapter> adapter = Make<FakeAdapter>();
    bool adFree = false;
    // The ids 1, 2 and 3 are those that Record() is called with. The limits may have id 1 too, as
    // they are in a table of their own.
    const Ref<AdActivityDefinition> revive = tables.Add<AdActivityDefinition>(1, "Revive");
    const Ref<AdActivityDefinition> daily = tables.Add<AdActivityDefinition>(2, "Daily");
    const Ref<AdActivityDefinition> interstitial = tables.Add<AdActivityDefinition>(3, "Interstitial");
    const Ref<AdLimitsDefinition> limits = tables.Add<AdLimitsDefinition>(1, "Limits");
};

TEST(AdRules, CyclesFallDueByTheirKind) {
    StaticTime clock;
    const DateTime march5 = DateTime(2026, 3, 5, 10, 0, 0, DateTimeKind::Utc);
    // Each row gives the last reset, the present moment and whether a reset is due. Hourly is not
    // yet due at exactly four hours, only a millisecond later. Daily turns at midnight: 10:00 plus
    // 13.9 hours is 23:54 on the same day, while plus 14 hours is the next day, even if the last
    // reset was six minutes before.
    const struct {
        AdActivityResetType type;
        // Only the hourly rows set a length; the other kinds go by the calendar or never fall due.
        float hours;
        // The fifth of April is due although its day number equals that of the fifth of March, so
        // comparing day numbers alone would fail. A clock set back by a day makes nothing due.
        // MinValue, meaning no reset yet, is due for PerDay but not for Manual or None.
        DateTime last, now;
        bool due;
    } cases[] = {
        {AdActivityResetType::Hourly, 4, march5, march5.AddHours(4), false},
        {AdActivityResetType::Hourly, 4, march5, march5.AddHours(4).AddMilliseconds(1), true},
        {AdActivityResetType::Daily, 0, march5.AddHours(13.9), march5.AddHours(14), true},
        {AdActivityResetType::Daily, 0, march5, march5.AddHours(13.9), false},
        {AdActivityResetType::Daily, 0, march5, march5.AddDays(-1), false},
        {AdActivityResetType::PerDay, 0, march5, march5.AddHours(13), false},
        {AdActivityResetType::PerDay, 0, march5, DateTime(2026, 4, 5, 9, 0, 0, DateTimeKind::Utc), true},
        {AdActivityResetType::PerDay, 0, march5, march5.AddDays(-1), false},
        {AdActivityResetType::PerDay, 0, DateTime::MinValue, march5, true},
        {AdActivityResetType::Manual, 0, DateTime::MinValue, march5, false},
        {AdActivityResetType::None, 0, DateTime::MinValue, march5, false},
    };
    for (const auto& check : cases) {
        clock.Set(check.now);
        EXPECT_EQ(Rules::IsTimeForReset(check.last, check.type, check.hours, clock), check.due)
            << EnumName(check.type) << " from " << check.last.ToString() << " at " << check.now.ToString();
    }
}

TEST(AdRules, AvailabilityNeedsBothCyclesAndTheWindowHoldsBackOnlyRewardedVideos) {
    StaticTime clock;
    const DateTime now = DateTime(2026, 3, 5, 10, 0, 0, DateTimeKind::Utc);
    clock.Set(now);
    AdActivityDefinition definition;
    AdActivity activity;
    activity.LastResetTime = now;
    activity.LastMetaResetTime = now;
    EXPECT_TRUE(Rules::IsAdAvailable(definition, activity, clock)) << "No budget and no meta cycle";
    definition.ResetType = AdActivityResetType::Manual;
    // WatchAmountLeft is never set in this test, and its default counts as spent.
    EXPECT_FALSE(Rules::IsAdAvailable(definition, activity, clock)) << "A spent manual budget waits for a reset";
    definition.ResetType = AdActivityResetType::Hourly;
    definition.HourlyResetTime = 1;
    // Two hours have passed on a cycle of one, so the use is allowed before anything has written a
    // refill into the record.
    activity.LastResetTime = now.AddHours(-2);
    EXPECT_TRUE(Rules::IsAdAvailable(definition, activity, clock)) << "A budget due for a refill counts as full";
    definition.MetaCycleResetType = AdActivityResetType::Manual;
    definition.MetaCycleMaxUses = 2;
    // The budget alone would allow the watch, being due for its refill; the meta cycle with no use
    // left refuses it. One use is then enough to turn the answer.
    activity.MetaUsesLeft = 0;
    EXPECT_FALSE(Rules::IsAdAvailable(definition, activity, clock));
    activity.MetaUsesLeft = 1;
    EXPECT_TRUE(Rules::IsAdAvailable(definition, activity, clock));
    EXPECT_FALSE(Rules::IsAdFree(definition, activity, clock));
    // Free needs a charge left in the record: the check above, made before one was set, is false
    // although the placement is available.
    definition.MetaCycleFreeCharges = 1;
    activity.MetaFreeChargesLeft = 1;
    EXPECT_TRUE(Rules::IsAdFree(definition, activity, clock));

    AdLimitsDefinition window;
    window.RvGlobalCooldownHours = 1;
    window.RvGlobalWatchAmount = 5;
    AdLimits limits;
    // Half of the hour has passed and the count left is still the default, so the window holds.
    limits.LastResetTime = now.AddMinutes(-30);
    EXPECT_FALSE(Rules::AreGlobalAdLimitsSatisfied(definition, window, limits, clock)) << "None left in the window";
    // Here the exact end already counts as over, unlike the hourly cycle, which needs a moment
    // more.
    limits.LastResetTime = now.AddHours(-1);
    EXPECT_TRUE(Rules::AreGlobalAdLimitsSatisfied(definition, window, limits, clock)) << "Over at its very end";
    definition.AdType = AdType::Interstitial;
    // The window has only just begun and has nothing left, so what lets this through is the kind
    // of the advertisement alone.
    limits.LastResetTime = now;
    EXPECT_TRUE(Rules::AreGlobalAdLimitsSatisfied(definition, window, limits, clock));
}

TEST_F(AdsFeature, TheFirstLoadMakesAFullRecordOfEachPlacementAndLaterLoadsFollowTheData) {
    const auto api = NewApi();
    ASSERT_EQ(api->GetAdsActivity().size(), 3u);
    EXPECT_EQ(Record(2)->WatchAmountLeft, 3);
    EXPECT_EQ(Record(2)->MetaFreeChargesLeft, 1);
    EXPECT_EQ(Record(2)->LastResetTime, time->DateTime());
    // The budget is dated from the load, but the meta cycle has not been reset yet, and MinValue
    // records that.
    EXPECT_EQ(Record(2)->LastMetaResetTime, DateTime::MinValue);
    const auto window = Table<AdLimits>().FirstOfUser(session->UserId);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->WatchAmountLeft, 2);

    // Placement 3 is taken out of the content and 9 is added, so the next load meets records that
    // no longer match the data. The cast is needed to reach the typed table behind the common map.
    Cast<SerializableDataTable<AdActivityDefinition>>(
        tables.Content->Definitions[VersionContentDefinition::GetDefinitionName<AdActivityDefinition>()])
        ->Data.Remove(3);
    tables.Add<AdActivityDefinition>(9, "New")->WatchAmount = 4;
    const auto again = NewApi();
    std::vector<int64_t> placements;
    for (const auto& activity : again->GetAdsActivity()) placements.push_back(activity->Definition.DefinitionId);
    // The two surviving placements keep their places, the retired one is gone and the new one has
    // joined at the end.
    EXPECT_EQ(placements, (std::vector<int64_t>{1, 2, 9}));
    EXPECT_FALSE(Record(3)) << "The record of a retired placement is removed";
    // The second load uses the window that is there and does not add another.
    EXPECT_EQ(Table<AdLimits>().AllOfUser(session->UserId).size(), 1u);
}

TEST_F(AdsFeature, AWatchPaysATokenOnceAndASpentPlacementIsRefusedOnBothSides) {
    const auto api = NewApi();
    const auto activity = api->GetAdsActivityByDefinition(revive->Id);
    const auto [result, ad] = api->WatchRewardAd(activity).Result();
    ASSERT_FALSE(result->HasError()) << result->Error;
    EXPECT_TRUE(ad.Success);
    EXPECT_EQ(adapter->shows, 1);
    // The token is counted in two places, and both must show exactly one.
    EXPECT_EQ(Balance(Token), 1);
    EXPECT_EQ(InWallet(Token), 1);
    EXPECT_EQ(Statistic(Watched), 1);
    EXPECT_EQ(Record(1)->WatchAmountLeft, 0);
    // A shown rewarded video costs the placement one use and the shared window one as well, from 2
    // to 1.
    EXPECT_EQ(Table<AdLimits>().FirstOfUser(session->UserId)->WatchAmountLeft, 1);

    const auto spent = api->GetAdsActivityByDefinition(revive->Id);
    EXPECT_FALSE(api->IsAdAvailable(revive->Id));
    // The client refuses from its own record before it turns to the adapter, which is why the
    // count of shows stays at 1.
    EXPECT_EQ(api->WatchRewardAd(spent).Result().first->Error, "No watch attempts left for now");
    EXPECT_EQ(adapter->shows, 1) << "Nothing is shown for a refusal";
    // The same watch reported straight to the server, which has to refuse it by its own records
    // and pay no second token.
    EXPECT_EQ(Send(WATCH_AD, Watch(spent->Id))->Error, NO_MORE_ADS);
    EXPECT_EQ(Balance(Token), 1);

    // A fresh client gets the spent count from the server, so restarting does not refill a
    // placement.
    const auto afterRestart = NewApi();
    EXPECT_EQ(afterRestart->GetAdsActivityByDefinition(revive->Id)->WatchAmountLeft, 0);
    EXPECT_EQ(Send(WATCH_AD, Watch(999))->Error, NOT_FOUND);
}

TEST_F(AdsFeature, AFreeChargeOrAnAdFreePlayerSkipsTheAdvertisementAndTheWindow) {
    const auto api = NewApi();
    const auto [result, ad] = api->WatchRewardAd(api->GetAdsActivityByDefinition(daily->Id)).Result();
    ASSERT_FALSE(result->HasError()) << result->Error;
    EXPECT_TRUE(ad.Success);
    // The adapter would have filled this in, so an empty text shows that the result was made
    // without it.
    EXPECT_TRUE(ad.ADData.empty());
    EXPECT_EQ(adapter->shows, 0);
    EXPECT_EQ(Record(2)->MetaFreeChargesLeft, 0);
    EXPECT_EQ(Record(2)->WatchAmountLeft, 2) << "A free use still counts against the budget";
    EXPECT_EQ(Table<AdLimits>().FirstOfUser(session->UserId)->WatchAmountLeft, 2) << "but not against the window";

    // The only free charge is gone, so the next use needs an advertisement, and none is ready.
    adapter->ready = false;
    EXPECT_EQ(api->WatchRewardAd(api->GetAdsActivityByDefinition(daily->Id)).Result().first->Error, "No ad is ready");
    adFree = true;
    // The adapter is still not ready; the watch can succeed only because an ad-free player needs
    // no advertisement.
    const auto adFreeApi = NewApi();
    EXPECT_FALSE(adFreeApi->WatchRewardAd(adFreeApi->GetAdsActivityByDefinition(daily->Id)).Result().first->HasError());
    EXPECT_EQ(adapter->shows, 0);
}

TEST_F(AdsFeature, TheWindowStopsRewardedVideosUntilItEndsButNeverInterstitials) {
    // Takes away the placement's own budget, so that only the shared window can stop the watches
    // below.
    revive->ResetType = AdActivityResetType::None;
    const auto api = NewApi();
    for (int watch = 0; watch < 2; ++watch)
        ASSERT_FALSE(api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result().first->HasError());
    const auto activity = api->GetAdsActivityByDefinition(revive->Id);
    EXPECT_FALSE(api->IsGlobalRvAdLimitsSatisfied(activity));
    // The clock has not moved since the first watch, so the full hour is still ahead.
    EXPECT_EQ(api->TimeUntilRvGlobalLimitSatisfied(), TimeSpan::FromHours(1));
    EXPECT_EQ(api->WatchRewardAd(activity).Result().first->Error, "Global ad limits not satisfied");
    EXPECT_EQ(Send(WATCH_AD, Watch(activity->Id))->Error, NO_MORE_ADS);
    // Satisfies the premium requirement of the limits. It is turned off again so that the rest of
    // the test runs under the window.
    checker->holds = true;
    EXPECT_FALSE(Send(WATCH_AD, Watch(activity->Id))->HasError()) << "A premium account is never held back";
    checker->holds = false;

    // Noted beforehand because the rewarded watches have already paid into the wallet.
    const int32_t tokens = InWallet(Token);
    const auto [result, ad] = api->WatchInterstitialAd(api->GetAdsActivityByDefinition(interstitial->Id)).Result();
    EXPECT_FALSE(result->HasError()) << result->Error;
    EXPECT_EQ(InWallet(Token), tokens) << "An interstitial adds nothing to the wallet";
    EXPECT_EQ(api->WatchInterstitialAd(activity).Result().first->Error,
              "Ad activity definition with id 1 isn't interstitial ad");

    // One second past the end of the window. The next watch opens a new one with 2 and takes one
    // from it, which leaves 1.
    time->Set(time->DateTime().AddHours(1).AddSeconds(1));
    EXPECT_EQ(api->TimeUntilRvGlobalLimitSatisfied(), TimeSpan::Zero);
    EXPECT_FALSE(api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result().first->HasError());
    EXPECT_EQ(Table<AdLimits>().FirstOfUser(session->UserId)->WatchAmountLeft, 1) << "A new window";
}

// What runs under an advertisement, as a battle, hears when one begins to show and when it has gone, closed early or
// watched, rewarded or interstitial; a watch granted without one tells nothing.
TEST_F(AdsFeature, AnAdvertisementTellsWhenItBeginsToShowAndWhenItHasGone) {
    const auto api = NewApi();
    std::vector<bool> told;
    api->OnAdShowing.Add([&told](bool showing) { told.push_back(showing); });
    bool toldAsItShowed = false;
    // The adapter calls this in the middle of a show, when the beginning must have been told and
    // the end not yet. The answer is kept in a flag because the list has grown by the time the
    // watch returns.
    adapter->whileShown = [&] { toldAsItShowed = told == std::vector<bool>{true}; };
    ASSERT_FALSE(api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result().first->HasError());
    EXPECT_TRUE(toldAsItShowed);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    // The daily placement still has its free charge, so this watch is granted without the adapter.
    told.clear();
    ASSERT_FALSE(api->WatchRewardAd(api->GetAdsActivityByDefinition(daily->Id)).Result().first->HasError());
    EXPECT_TRUE(told.empty()) << "A free charge shows nothing.";

    // Closing early changes the result but not the pair of signals, so whoever paused at the first
    // is still told to go on.
    adapter->outcome = AdResult{.Success = false};
    api->WatchInterstitialAd(api->GetAdsActivityByDefinition(interstitial->Id)).Result();
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "An interstitial closed early.";
}

TEST_F(AdsFeature, AnAdvertisementClosedEarlyIsNotReportedAndARefusedReportPaysNothing) {
    const auto api = NewApi();
    adapter->outcome = AdResult{.Success = false};
    const auto [result, ad] = api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result();
    // Closing early is not an error: the call succeeds, the advertisement does not, and the
    // server's count stays at 1.
    EXPECT_FALSE(result->HasError());
    EXPECT_FALSE(ad.Success);
    EXPECT_EQ(Record(1)->WatchAmountLeft, 1);

    // The advertisement is watched to its end this time, so the refusal has to come from the
    // server's answer to the report.
    adapter->outcome = AdResult{.Success = true};
    Record(1)->WatchAmountLeft = 0;  // Spent behind the client's back.
    const auto refused = api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result();
    EXPECT_EQ(refused.first->Error, NO_MORE_ADS);
    EXPECT_EQ(InWallet(Token), 0);
    // The client still believes in one use, since a refused report must not be written into its
    // cache.
    EXPECT_EQ(api->GetAdsActivityByDefinition(revive->Id)->WatchAmountLeft, 1) << "The cache stays as it was";
}

TEST_F(AdsFeature, TheDevelopmentAidsAnswerOnlyOnAServerWithCheats) {
    const auto api = NewApi();
    // Spends the only use first, so that a refused reset and a granted one leave different counts.
    ASSERT_FALSE(api->WatchRewardAd(api->GetAdsActivityByDefinition(revive->Id)).Result().first->HasError());
    registry.CheatsEnabled = false;
    EXPECT_TRUE(api->CheatAdReset().Result()->HasError());
    const auto advance = Make<AdvanceAdTimeRequest>();
    advance->Days = 1;
    // Sent without the client, which shows that the server itself refuses the aid when cheats are
    // off.
    EXPECT_TRUE(Send(D_ADVANCE_TIME, advance)->HasError());
    EXPECT_EQ(Record(1)->WatchAmountLeft, 0);

    registry.CheatsEnabled = true;
    EXPECT_FALSE(api->CheatAdReset().Result()->HasError());
    EXPECT_EQ(Record(1)->WatchAmountLeft, 1);
    EXPECT_TRUE(api->IsAdAvailable(revive->Id));
    // The value is copied before the aid runs, because the record itself is about to change.
    const DateTime refilled = Record(2)->LastResetTime;
    // The second argument is the hours. Advancing the time shows as a last reset that lies two
    // hours earlier, which brings the next refill closer.
    api->CheatAdvanceAdTime(0, 2, 0, 0).Result();
    EXPECT_EQ(Record(2)->LastResetTime, refilled - TimeSpan::FromHours(2));
}

/// The platform's mediation, whose shows end at once as it is told.
class EndingFormat final : public Platform::IAdFormat {
public:
    // Reports the load at once, so the adapter never has to wait for an advertisement.
    void Load(const std::string&) override { Loaded({}); }
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string&) override {
        // A failed display ends here: neither a reward nor a closing is reported after it.
        if (fails) return DisplayFailed(Platform::ServiceError{3, "no fill"}, Platform::AdInfo{});
        // The reward comes before the closing. Without it, the closing alone tells the adapter
        // that the advertisement was left early.
        if (rewards) RewardReceived(Platform::AdInfo{"unit", "Local"});
        Hidden(Platform::AdInfo{"unit", "Local"});
    }

    bool fails = false;
    bool rewards = true;
};

class EndingMediation final : public Platform::IAdMediation {
public:
    // Reports itself ready within the call, so waiting for the adapter's Init does not hang on an
    // outside event.
    void Initialize() override { Initialized(); }
    void SetUserId(const std::string&) override {}
    void SetUserConsent(bool) override {}
    bool HasUserConsent() const override { return true; }
    Task<std::optional<Platform::ServiceError>> ShowConsentForm() override { co_return std::nullopt; }
    Ref<Platform::IAdFormat> Rewarded() const override { return rewarded; }
    Ref<Platform::IAdFormat> Interstitial() const override { return interstitial; }

    // Kept by their concrete type so that a test can set the flags, while the adapter sees only
    // the interface. Each kind has its own object, so making one fail leaves the other alone.
    Ref<EndingFormat> rewarded = Make<EndingFormat>();
    Ref<EndingFormat> interstitial = Make<EndingFormat>();
};

TEST(MediationAdapter, AShowSucceedsOnlyWhenItWasWatchedToItsEnd) {
    const auto mediation = Make<EndingMediation>();
    // The mediation is shared by the whole process, so the earlier one is set aside and put back
    // at the end. The checks between are all EXPECT, which go on after a failure, so the last line
    // is still reached.
    const auto standIn = Platform::Services().Ads;
    Platform::Services().Ads = mediation;
    const auto adapter = Make<MediationAppSettings>("", "key", "rewarded", "interstitial")->Create();
    adapter->Init().Result();
    EXPECT_TRUE(adapter->ShowRewardedAd().Result().Success);
    mediation->rewarded->rewards = false;
    EXPECT_FALSE(adapter->ShowRewardedAd().Result().Success) << "Closed before its reward";
    EXPECT_TRUE(adapter->ShowInterstitialAd().Result().Success);
    mediation->interstitial->fails = true;
    const AdResult failed = adapter->ShowInterstitialAd().Result();
    EXPECT_FALSE(failed.Success) << "An interstitial that failed to display is no watch";
    // The text joins the code and the message of the platform's error, here 3 and "no fill".
    EXPECT_EQ(failed.ErrorInfo, "3 - no fill");
    Platform::Services().Ads = standIn;
}

TEST(MediationAdapter, FailedLoadsAreRetriedAfterAGrowingDelay) {
    std::vector<float> delays;
    for (int failures = 1; failures <= 8; ++failures) delays.push_back(MediationAdapter::RetryDelaySeconds(failures));
    // The delay doubles with each failure and stops growing at 64 seconds: one failure gives 2,
    // six give 64, and the seventh and eighth stay there.
    EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));
}

}  // namespace
}  // namespace Tarnwick
