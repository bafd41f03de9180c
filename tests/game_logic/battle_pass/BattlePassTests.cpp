/*
 * Checks the battle pass at two levels. The BattlePassRules tests call rule functions directly on
 * hand-made passes and definitions, most with a StaticTime clock, to pin dates, points, rounding
 * and the choice of the next run. The BattlePassFeature tests run a client API against a server
 * registry; a request goes either through that API, which has a cache and checks of its own, or
 * through Send straight to the server. Results are read from the server's balances, the stored
 * pass row and the client's model or wallet. A player's pass exists only after the first Load.
 */
#include "framework/core/Times.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/server/BattlePassService.h"
#include "game_logic/battle_pass/shared/BattlePassAnalytics.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/timed/TimedTest.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {
namespace {

using namespace BattlePassServiceConstants;
namespace Rules = BattlePassExtensions;

constexpr int64_t Gold = 1;
constexpr int64_t Points = 420;
// The balance works as a set of bits: 1 opens the advanced track, 2 the premium one and 3 both.
constexpr int64_t Tracks = 421;
// Id of a statistic, not of a currency; it is read through Statistic.
constexpr int64_t AdWatches = 17;

/// Date windows by the clock; every other requirement holds.
class Checker final : public IRequirementCheckerService, public IRequirementCheckerClient {
public:
    explicit Checker(Ref<ITime> time) : time(std::move(time)) {}

    bool IsRequirementSatisfied(const ActionContext&, const Ref<IRequirement>& requirement) override {
        return Evaluate(requirement);
    }
    bool Evaluate(const Ref<IRequirement>& requirement) override {
        const auto window = As<RequirementDate>(requirement);
        // A requirement of another type is taken as met, so a test restricts a definition only by
        // giving it a date window.
        if (!window) return true;
        // The clock is read at each call, so moving time in a test opens or closes a window
        // without touching the checker.
        const DateTime now = time->DateTime();
        // The start counts and the end does not, so of two windows that meet on 15 May only the
        // later one holds at that midnight. The raw dates are compared; a yearly repeat plays no
        // part here.
        return window->RequiredDate <= now && now < window->EndDate;
    }

private:
    Ref<ITime> time;
};

// Builds a reward whose table gets one row of gold. hasVideo marks it as one that a watched
// advertisement may double.
BattlePassStageReward GoldReward(int32_t amount, bool hasVideo = false) {
    BattlePassStageReward reward;
    reward.HasVideo = hasVideo;
    AddCurrencyRow(*reward.RewardDefinition, Gold, amount);
    return reward;
}

/// Stages of 10, 20 and 30 points; each pays gold by track: free 10 times the stage, advanced 100, premium 1000.
void AddStages(BattlePassDefinition& definition, int32_t firstReward = 1) {
    for (int32_t stage = 0; stage < 3; ++stage) {
        BattlePassStageDefinition& added = definition.StageDefinitions.emplace_back();
        // These are the stage's own points, not running totals: 10, 20 and 30 make the stages
        // reachable at 10, 30 and 60.
        added.RequiredBattlePassPoints = 10 * (stage + 1);
        // Every stage costs 10 gems for its full points, so a point costs 1 gem in the first stage
        // and a third of a gem in the last.
        added.Price = MakeTransaction(Gems, 10);
        // firstReward shifts the amounts so that two definitions can be told apart by what they
        // pay: 1 gives 10, 20 and 30, while 7 gives 70, 80 and 90.
        added.FreeReward = GoldReward(10 * (stage + firstReward), true);
        added.AdvancedReward = GoldReward(100 * (stage + firstReward));
        added.PremiumReward = GoldReward(1000 * (stage + firstReward));
    }
    definition.PointsCurrencyDefinition = Points;
    definition.PremiumBattlePassCurrencyDefinition = Tracks;
}

// Sets up a player, a server and a client API around one monthly pass. A test that needs other
// definitions or windows changes them before Load, since the first Load creates the pass from what
// the tables hold then.
class BattlePassFeature : public TimedTest {
protected:
    BattlePassFeature() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterRequirementsTypes();
        RegisterBattlePassTypes();
        RegisterRewardsServer(registry);
        RegisterBattlePassServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        // One checker serves both sides, so client and server judge a window by the same clock.
        registry.Provide<IRequirementCheckerService>(checker);
        CommonLocator::Register<IRequirementCheckerClient>(checker);
        Start();
        tables.Add<CurrencyDefinition>(Gold, "Gold");
        tables.Add<CurrencyDefinition>(Points, "Points");
        tables.Add<CurrencyDefinition>(Tracks, "Tracks");
        Table<PlayerGlobalData>().AddNew(session->UserId)->ChapterUnlocked = 1;
        // The table shares this object, so changes made here or later in a test reach the server
        // as well.
        monthly->IsRepeatingEveryMonth = true;
        monthly->DownTime = TimeSpan::FromDays(1);
        AddStages(*monthly);
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        api = MakeBattlePassApi();
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // whatever the model holds.
    void Load() { ASSERT_FALSE(api->Load().Result()->HasError()); }
    Ref<BattlePassModel> Model() { return api->GetModel(BattlePassType::BattlePass); }
    // Gives the server's row itself: tests write through it to stage a situation, and the next
    // request sees the change.
    Ref<IBattlePass> Stored() { return Table<BattlePass>().FirstOfUser(session->UserId); }
    // Brings the balance to an exact amount by giving the difference, for example 20 when 10 are
    // held and 30 wanted, then reloads the wallet so that the client knows it too.
    void SetPoints(int32_t amount) {
        Give(Points, amount - Balance(Points));
        EXPECT_FALSE(wallet->Load().Result()->HasError());
    }
    int64_t Statistic(int64_t id) { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, id)->Value; }
    // Goes through the client, which can refuse from its cache. A ClaimRequest passed to Send
    // skips those checks and tests the server alone.
    Ref<BattlePassClaimResult> Claim(int32_t stage, bool free, bool advanced, bool premium, bool video = false) {
        return api->ClaimStage(BattlePassType::BattlePass, stage, free, advanced, premium, video).Result();
    }
    // The id is that of the stored pass, not of its definition: after a roll-over to definition 2,
    // a request with id 1 still finds the pass.
    static Ref<BattlePassClaimRequest> ClaimRequest(int64_t id, int32_t stage, bool free, bool advanced, bool premium,
                                                    bool video = false) {
        const auto request = Make<BattlePassClaimRequest>();
        request->BattlePassId = id;
        request->StageIndex = stage;
        request->IsFree = free;
        request->IsAdvanced = advanced;
        request->IsPremium = premium;
        request->IsVideo = video;
        return request;
    }
    static Ref<BattlePassBuyStageRequest> BuyRequest(int64_t id, int32_t stage) {
        const auto request = Make<BattlePassBuyStageRequest>();
        request->BattlePassId = id;
        request->StageIndex = stage;
        return request;
    }

    // Members are initialised in this order and before the constructor's body, so checker and
    // monthly exist when it uses them.
    const Ref<Checker> checker = Make<Checker>(time);
    const Ref<BattlePassDefinition> monthly = tables.Add<BattlePassDefinition>(1, "Monthly");
    Ref<IBattlePassApi> api;
};

// The end of a run is a date: the start plus Duration plus DownTime, here 1 March plus 10 and 2
// days, or the first of the next month for a monthly pass.
TEST(BattlePassRules, RunsEndByTheirKindAndTheStatusFollowsTheClock) {
    StaticTime clock;
    BattlePassDefinition timed;
    timed.Duration = TimeSpan::FromDays(10);
    timed.DownTime = TimeSpan::FromDays(2);
    BattlePass pass;
    pass.StartingDate = DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(Rules::GetTotalDuration(pass, timed), DateTime(2024, 3, 13, 0, 0, 0, DateTimeKind::Utc));
    // The steps share one pass, so their order matters. Both borders still belong to the earlier
    // status: midnight on 11 March is Active, one millisecond later is Downtime. The last step
    // turns the clock back to the start.
    const struct {
        DateTime now;
        BattlePassStatus status;
    } steps[] = {
        {DateTime(2024, 3, 11, 0, 0, 0, DateTimeKind::Utc), BattlePassStatus::Active},
        {DateTime(2024, 3, 11, 0, 0, 0, DateTimeKind::Utc).AddMilliseconds(1), BattlePassStatus::Downtime},
        {DateTime(2024, 3, 13, 0, 0, 0, DateTimeKind::Utc), BattlePassStatus::Downtime},
        {DateTime(2024, 3, 13, 0, 0, 0, DateTimeKind::Utc).AddMilliseconds(1), BattlePassStatus::Expired},
        {DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc), BattlePassStatus::Expired},
    };
    for (const auto& step : steps) {
        clock.Set(step.now);
        Rules::UpdateStatus(pass, timed, clock);
        EXPECT_EQ(pass.Status, step.status) << step.now.ToString() << ": an expired pass never comes back by itself";
    }

    BattlePassDefinition month;
    month.IsRepeatingEveryMonth = true;
    // A start in mid-December has to end in the next year. No Duration is set, as a monthly run
    // takes its end from the calendar.
    pass.StartingDate = DateTime(2024, 12, 15, 10, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(Rules::GetTotalDuration(pass, month), DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    clock.Set(DateTime(2024, 2, 29, 18, 0, 0, DateTimeKind::Utc));
    // Leftovers of an earlier run, set so that the resets by ActivateBattlePass can be seen.
    pass.IsPremiumPassActive = true;
    pass.LastRewardClaimedCount = 4;
    Rules::ActivateBattlePass(pass, month, clock);
    // Activation on 29 February at 18:00 puts the start back to the first, so a late player gets
    // the rest of the month and not a full one.
    EXPECT_EQ(pass.StartingDate, DateTime(2024, 2, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Rules::GetTotalDuration(pass, month), DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(pass.IsPremiumPassActive);
    EXPECT_EQ(pass.LastRewardClaimedCount, 0);
}

// An event's pass, whose window comes back every year, starts with this year's event and ends with it, however late
// in the event the player first gets it; before the window and after it, its requirement does not hold.
TEST(BattlePassRules, AYearlyWindowsPassRunsFromThisYearsStartToItsEnd) {
    StaticTime clock;
    const auto window = Make<RequirementDate>();
    // On 10 January 2027 the window in force is the repeat that opened on 20 December 2026, so its
    // start lies in the calendar year before the clock's.
    window->RequiredDate = DateTime(2024, 12, 20, 0, 0, 0, DateTimeKind::Utc);
    window->EndDate = DateTime(2025, 1, 20, 0, 0, 0, DateTimeKind::Utc);
    window->RepeatEveryYears = 1;
    BattlePassDefinition event;
    event.Requirement = window;
    // From 20 December, 30 days and 1 day of down time reach 20 January, which is also the
    // window's end.
    event.Duration = TimeSpan::FromDays(30);
    event.DownTime = TimeSpan::FromDays(1);
    BattlePass pass;
    clock.Set(DateTime(2027, 1, 10, 8, 0, 0, DateTimeKind::Utc));
    Rules::ActivateBattlePass(pass, event, clock);
    EXPECT_EQ(pass.StartingDate, DateTime(2026, 12, 20, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Rules::GetTotalDuration(pass, event), DateTime(2027, 1, 20, 0, 0, 0, DateTimeKind::Utc));
    // The end itself still belongs to the run, so expiry shows one millisecond later.
    clock.Set(DateTime(2027, 1, 20, 0, 0, 0, DateTimeKind::Utc).AddMilliseconds(1));
    Rules::UpdateStatus(pass, event, clock);
    EXPECT_EQ(pass.Status, BattlePassStatus::Expired) << "The pass ends with its event";

    // The moments lie just before the first opening, on it, near and on the end of the second
    // occurrence, in the gap between two, and inside the third.
    const std::pair<DateTime, bool> holds[] = {
        {DateTime(2024, 12, 19, 23, 59, 0, DateTimeKind::Utc), false},
        {DateTime(2024, 12, 20, 0, 0, 0, DateTimeKind::Utc), true},
        {DateTime(2026, 1, 19, 23, 0, 0, DateTimeKind::Utc), true},
        {DateTime(2026, 1, 20, 0, 0, 0, DateTimeKind::Utc), false},
        {DateTime(2026, 6, 1, 0, 0, 0, DateTimeKind::Utc), false},
        {DateTime(2026, 12, 29, 0, 0, 0, DateTimeKind::Utc), true},
    };
    for (const auto& [now, expected] : holds) {
        // WindowAt gives a window even for a moment outside it, so the caller has to compare. As
        // in Checker, the end is excluded.
        const auto [start, end] = window->WindowAt(now);
        EXPECT_EQ(start <= now && now < end, expected) << now.ToString();
    }
}

TEST(BattlePassRules, StagesAreReachedByTheirCumulativePoints) {
    BattlePassDefinition definition;
    AddStages(definition);
    // The index is that of the stage being worked on, not of the last one reached: 9 points give
    // 0, 10 give 1 and 30 give 2. It stays at 2 however many points are added.
    const std::pair<int32_t, int32_t> reached[] = {{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {60, 2}, {1000, 2}};
    for (const auto [points, stage] : reached)
        EXPECT_EQ(Rules::GetCurrentStageIndex(definition, points), stage) << points;
    BattlePass pass;
    pass.LastRewardClaimedCount = 2;
    // Starts as true so that the first call is seen to write false.
    bool last = true;
    EXPECT_EQ(Rules::GetRequiredAmount(pass, definition, 1, last), 30);
    EXPECT_FALSE(last);
    EXPECT_EQ(Rules::GetRequiredAmount(pass, definition, 2, last), 60) << "Without repeats, the count adds nothing";
    EXPECT_TRUE(last);
    // With repeats, each earlier claim adds the last stage's own 30 points: 60 + 2 * 30 = 120.
    definition.IsLastRewardClaimableMultipleTimes = true;
    EXPECT_EQ(Rules::GetRequiredAmount(pass, definition, 2, last), 120);
    // A stage past the end throws, whereas the index above is held at the last stage.
    EXPECT_THROW(Rules::GetRequiredAmount(pass, definition, 3, last), IndexOutOfRangeException);
}

TEST(BattlePassRules, TheNextRunSkipsSpentOneTimeDefinitionsAndWindowsWhoseRunIsOver) {
    StaticTime clock;
    clock.Set(DateTime(2024, 5, 20, 0, 0, 0, DateTimeKind::Utc));
    // Every requirement counts as met here, so only the length of the run, one-time use and the
    // monthly repeat decide.
    const auto holds = [](const Ref<IRequirement>&) { return true; };
    const auto make = [](int64_t id, Ref<IRequirement> requirement) {
        const auto definition = Make<BattlePassDefinition>();
        definition->Id = id;
        definition->Requirement = std::move(requirement);
        definition->Duration = TimeSpan::FromDays(7);
        return definition;
    };
    const auto window = Make<RequirementDate>();
    window->RequiredDate = DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    window->EndDate = DateTime(2024, 6, 1, 0, 0, 0, DateTimeKind::Utc);
    const auto once = Make<Requirement>();
    once->OneTimeEvent = true;
    const auto closedWindow = make(1, window);
    const auto oneTime = make(2, once);
    const auto plain = make(3, nullptr);
    // The order is part of the test: closedWindow and oneTime stand before plain, so plain is
    // reached only when both are passed over.
    const Rules::Definitions all{closedWindow, oneTime, plain};
    BattlePass pass;
    EXPECT_EQ(Rules::GetBattlePassDefinition(all, pass, plain, holds, clock), oneTime)
        << "A run from 1 May of 7 days would be over on the 20th, and expire at once";
    // The choice itself is recorded in the pass, which is why the same call made again yields
    // plain.
    EXPECT_EQ(pass.OneTimeBattlePassDefinitions, std::vector<int64_t>{2});
    EXPECT_EQ(Rules::GetBattlePassDefinition(all, pass, plain, holds, clock), plain);
    // With 30 days the run from 1 May lasts until 31 May, past the 20th, so the first entry
    // becomes eligible.
    closedWindow->Duration = TimeSpan::FromDays(30);
    EXPECT_EQ(Rules::GetBattlePassDefinition(all, pass, plain, holds, clock), closedWindow);
    // plain is also the third argument, the definition to repeat; as a monthly one it is kept
    // although closedWindow comes earlier and is eligible.
    plain->IsRepeatingEveryMonth = true;
    EXPECT_EQ(Rules::GetBattlePassDefinition(all, pass, plain, holds, clock), plain) << "A monthly pass repeats itself";
}

TEST(BattlePassRules, StagePricesAreTheMissingPointsAtTheStagesRateWithHalvesToEven) {
    const struct {
        // The price is price * missing / required: 60 * 150 / 100 = 90. Halves go to the even
        // number, so 1.5 and 2.5 both give 2 and 3.5 gives 4. The missing points may exceed the
        // stage's own, since they can span earlier stages.
        int32_t missing, required, price, expected;
    } prices[] = {{150, 100, 60, 90}, {25, 100, 10, 2}, {15, 100, 10, 2}, {35, 100, 10, 4},
                  {2, 3, 100, 67},    {5, 10, 5, 2},    {15, 10, 5, 8}};
    for (const auto& check : prices) {
        BattlePassStageDefinition stage;
        stage.RequiredBattlePassPoints = check.required;
        stage.Price = MakeTransaction(Gems, check.price);
        EXPECT_EQ(BattlePassService::StagePrice(check.missing, stage), check.expected)
            << check.missing << " of " << check.required << " at " << check.price;
    }
}

TEST(BattlePassRules, TheClaimRowWritesItsFlagsAsText) {
    ClaimBattlePassStageAnalyticsEvent event;
    event.BattlePassDefinitionId = 77;
    event.StageIndex = 3;
    // Two flags are set and the others left alone, so S1 to S3 have to show both texts.
    event.IsFree = event.IsVideo = true;
    const AnalyticsTableEvent row = event.ToTableEvent();
    EXPECT_EQ(row.Category, "BattlePass");
    EXPECT_EQ(row.Action, "ClaimBattlePassStage");
    EXPECT_EQ(std::tie(row.V1, row.V2, row.V3, row.V4), std::make_tuple(77, 3, 0, 0));
    EXPECT_EQ(std::tie(row.S1, row.S2, row.S3, row.S4), std::make_tuple("true", "true", "false", ""));
}

TEST_F(BattlePassFeature, TheFirstLoadGivesOnePassOfEachKindAndLaterLoadsKeepIt) {
    // Has no requirement, just like monthly, so only the order of the table decides between them.
    const auto second = tables.Add<BattlePassDefinition>(2, "AlsoEligible");
    AddStages(*second);
    Load();
    ASSERT_TRUE(Model());
    EXPECT_EQ(Model()->Definition->Id, 1) << "The first eligible definition in table order";
    EXPECT_EQ(Table<BattlePass>().AllOfUser(session->UserId).size(), 1u);
    EXPECT_EQ(Model()->BattlePass->Status, BattlePassStatus::Active);
    EXPECT_EQ(Model()->BattlePass->Stages.size(), 3u);
    EXPECT_EQ(Balance(Points), 10) << "A new run starts with its first stage reached";
    EXPECT_EQ(InWallet(Points), 10);
    EXPECT_TRUE(api->IsBattlePassActive(BattlePassType::BattlePass));
    EXPECT_FALSE(api->IsBattlePassActive(BattlePassType::LiveOpsEvent));

    // Sent past the client to see the raw reply. Its passes are keyed by a bool: true for those
    // created or restarted by this load, false for those left as they were.
    const auto again = Send(LOAD_BATTLEPASS, Make<LoadBattlePassRequest>());
    ASSERT_TRUE(again->BattlePasses.Find(false));
    EXPECT_FALSE(again->BattlePasses.Find(true)) << "Nothing was created or restarted";
    EXPECT_TRUE(again->HotfixCurrencyTransactions.empty());
}

TEST_F(BattlePassFeature, AClaimPaysEachTrackOnceAndARefusalPaysNothing) {
    Load();
    const int64_t id = Model()->BattlePass->Id;
    // The 10 points that come with the first load reach stage 0, so nothing has to be given first.
    const auto first = Claim(0, true, false, false);
    ASSERT_FALSE(first->HasError()) << first->Error;
    EXPECT_EQ(Balance(Gold), 10);
    EXPECT_TRUE(Model()->BattlePass->Stages[0].ClaimedFree);
    // The client refuses this one itself, and its text counts stages from 1; the server's text
    // below names the pass id and counts from 0.
    EXPECT_EQ(Claim(0, true, false, false)->Error, "BattlePass stage 1 is already claimed");
    EXPECT_EQ(Send(CLAIM_STAGE, ClaimRequest(id, 0, true, false, false))->Error,
              "BattlePass with id 1 stage 0 is already claimed");
    EXPECT_EQ(Claim(1, true, false, false)->Error, "BattlePass with id 1 doesnt have enough points to claim stage 1");

    // Opens the advanced track only, so the request for both paid tracks has one valid half and
    // one invalid.
    Give(Tracks, 1);
    EXPECT_EQ(Send(CLAIM_STAGE, ClaimRequest(id, 0, false, true, true))->Error,
              "BattlePass with id 1 doesnt have premium pass active");
    EXPECT_EQ(Balance(Gold), 10) << "The advanced reward is not paid when the premium one is refused";
    // Rewards and stage marks are all or nothing, while the track flag worked out from the balance
    // is kept even when the claim is refused.
    EXPECT_FALSE(Stored()->Stages[0].ClaimedAdvanced);
    EXPECT_TRUE(Stored()->IsAdvancedPassActive) << "The premium check opened the advanced track";
    // Below the range, one past its end and far beyond it: each has to come back as an error and
    // not as an access to the stages.
    for (const int32_t stage : {-1, 3, 1 << 30})
        EXPECT_TRUE(Send(CLAIM_STAGE, ClaimRequest(id, stage, true, false, false))->HasError()) << stage;
    EXPECT_EQ(Send(CLAIM_STAGE, ClaimRequest(99, 0, true, false, false))->Error, "BattlePass with id 99 was not found");
    EXPECT_EQ(Balance(Gold), 10);
}

TEST_F(BattlePassFeature, AVideoDoublesOnlyAVideoRewardForAnAdvertisementWatchedAndCountsOnlyAClaimThatItDoubled) {
    // Every rewarded watch pays one of these tokens; a doubled claim spends it.
    constexpr int64_t AdToken = 422;
    tables.Add<CurrencyDefinition>(AdToken, "Advertisement");
    // Tells the server which currency stands for a watched advertisement.
    settings->InternalAdCurrency = AdToken;
    Load();
    // Opens both paid tracks; the 30 points reach stages 0 and 1, so only the video decides the
    // amounts below.
    Give(Tracks, 3);
    SetPoints(30);
    // A video without a token is ignored, not refused: the claim goes through at the plain amount.
    ASSERT_FALSE(Send(CLAIM_STAGE, ClaimRequest(1, 0, true, false, false, true))->HasError());
    EXPECT_EQ(Balance(Gold), 10) << "No advertisement was watched: the video is the client's word alone";
    EXPECT_EQ(Statistic(AdWatches), 0);

    // Two tokens, so that one is left for the advanced claim and a wrong spend would show.
    Give(AdToken, 2);
    const auto free = Send(CLAIM_STAGE, ClaimRequest(1, 1, true, false, false, true));
    ASSERT_FALSE(free->HasError()) << free->Error;
    EXPECT_EQ(Balance(Gold), 10 + 2 * 20) << "The free reward allows a video";
    EXPECT_EQ(Balance(AdToken), 1);
    EXPECT_EQ(Statistic(AdWatches), 1);
    const auto advanced = Send(CLAIM_STAGE, ClaimRequest(1, 1, false, true, false, true));
    ASSERT_FALSE(advanced->HasError()) << advanced->Error;
    EXPECT_EQ(Balance(Gold), 10 + 2 * 20 + 200) << "The advanced one does not";
    EXPECT_EQ(Balance(AdToken), 1) << "A video that doubles nothing spends no advertisement";
    EXPECT_EQ(Statistic(AdWatches), 1) << "A video that doubled nothing was no advertisement watched for the pass";
    // Asking for no track is a success with an empty list, not an error.
    const auto nothing = Send(CLAIM_STAGE, ClaimRequest(1, 1, false, false, false, true));
    EXPECT_FALSE(nothing->HasError());
    EXPECT_TRUE(nothing->Rewards.empty());
    EXPECT_EQ(Statistic(AdWatches), 1) << "No track, no watch counted";
}

TEST_F(BattlePassFeature, TheLastStagePaysOnceUnlessItRepeatsForMorePointsEachTime) {
    Load();
    Give(Tracks, 3);
    // 60 is the sum of all three stages, the least that reaches the last one.
    SetPoints(60);
    ASSERT_FALSE(Send(CLAIM_STAGE, ClaimRequest(1, 2, true, true, true))->HasError());
    EXPECT_EQ(Balance(Gold), 30 + 300 + 3000);
    EXPECT_EQ(Send(CLAIM_STAGE, ClaimRequest(1, 2, false, true, false))->Error,
              "BattlePass with id 1 stage 2 is already claimed")
        << "A last stage that does not repeat marks every track";

    // Turns repeats on and clears by hand the marks of the claim above, so the same stage can be
    // claimed afresh without a new run.
    monthly->IsLastRewardClaimableMultipleTimes = true;
    Stored()->Stages[2] = {.DefinitionSlotIndex = 2};
    Stored()->LastRewardClaimedCount = 0;
    ASSERT_FALSE(Send(CLAIM_STAGE, ClaimRequest(1, 2, true, false, false))->HasError());
    // A repeating stage is counted instead of marked. With a count of 1 the next claim needs 60 +
    // 30 = 90 points.
    EXPECT_FALSE(Stored()->Stages[2].ClaimedFree);
    EXPECT_EQ(Stored()->LastRewardClaimedCount, 1);
    EXPECT_TRUE(Send(CLAIM_STAGE, ClaimRequest(1, 2, true, false, false))->HasError()) << "The next needs 30 more";
    SetPoints(90);
    EXPECT_FALSE(Send(CLAIM_STAGE, ClaimRequest(1, 2, true, false, false))->HasError());
}

TEST_F(BattlePassFeature, BuyingAStageSellsOnlyTheMissingPoints) {
    Load();
    Give(Gems, 100);
    // Lets the client see the gems before it is asked to buy.
    EXPECT_FALSE(wallet->Load().Result()->HasError());
    // Stage 1 needs 30 points in total and 10 are held, so 20 are sold at 10 * 20 / 20 = 10 gems.
    const auto bought = api->BuyStage(BattlePassType::BattlePass, 1).Result();
    ASSERT_FALSE(bought->HasError()) << bought->Error;
    EXPECT_EQ(Balance(Points), 30);
    EXPECT_EQ(Balance(Gems), 100 - 10) << "20 points missing at the stage's 10 gems for 20";
    EXPECT_EQ(InWallet(Points), 30);
    EXPECT_EQ(InWallet(Gems), Balance(Gems));
    EXPECT_FALSE(Claim(1, true, false, false)->HasError());

    EXPECT_TRUE(Send(BUY_STAGE, BuyRequest(1, 1))->HasError()) << "Reached already: nothing to sell";
    for (const int32_t stage : {-1, 3}) EXPECT_TRUE(Send(BUY_STAGE, BuyRequest(1, stage))->HasError()) << stage;
    // Leaves exactly 5 gems. Stage 2 lacks 60 - 30 = 30 points, its whole share, and so costs 10.
    Give(Gems, -Balance(Gems) + 5);
    const auto poor = Send(BUY_STAGE, BuyRequest(1, 2));
    EXPECT_EQ(poor->Error, NOT_ENOUGH_CURRENCIES);
    EXPECT_TRUE(poor->NotEnoughCurrency);
    // A refused purchase changes neither side of the exchange.
    EXPECT_EQ(Balance(Points), 30);
    EXPECT_EQ(Balance(Gems), 5);
}

TEST_F(BattlePassFeature, AnExpiredPassRollsOverToItsNextRunEverywhere) {
    const auto window = Make<RequirementDate>();
    window->RequiredDate = DateTime(2026, 5, 1);
    window->EndDate = DateTime(2026, 5, 15);
    monthly->IsRepeatingEveryMonth = false;
    monthly->Duration = TimeSpan::FromDays(14);
    monthly->Requirement = window;
    const auto next = tables.Add<BattlePassDefinition>(2, "Next");
    // First rewards of 70, 700 and 7000 show by the amount which definition paid.
    AddStages(*next, 7);
    const auto nextWindow = Make<RequirementDate>();
    // Opens at the moment the first window closes, so a successor is eligible without a gap.
    nextWindow->RequiredDate = DateTime(2026, 5, 15);
    nextWindow->EndDate = DateTime(2026, 6, 1);
    next->Duration = TimeSpan::FromDays(17);
    next->Requirement = nextWindow;
    Load();
    Give(Tracks, 3);
    ASSERT_FALSE(Send(CLAIM_STAGE, ClaimRequest(1, 0, true, true, false))->HasError());
    EXPECT_EQ(Balance(Gold), 110);

    // The old run of 14 days and the fixture's 1 day of down time are over by midnight on 16 May,
    // nine hours before this moment.
    time->Set(DateTime(2026, 5, 16, 9, 0, 0, DateTimeKind::Utc));
    // The server rolls the pass over before it handles the claim, so stage 0 is looked up in the
    // new definition and pays 10 * 7 = 70.
    const auto claimed = Send(CLAIM_STAGE, ClaimRequest(1, 0, true, false, false));
    ASSERT_FALSE(claimed->HasError()) << claimed->Error;
    EXPECT_EQ(Stored()->DefinitionId, 2);
    EXPECT_EQ(Balance(Gold), 110 + 70) << "The new run's reward, not the old one's";
    EXPECT_FALSE(Stored()->IsAdvancedPassActive) << "The tracks bought for the old run do not carry over";
    EXPECT_EQ(Balance(Points), 10);
    // The track currency has to go too: a balance left at 3 would open both tracks again at a
    // later request.
    EXPECT_EQ(Balance(Tracks), 0);

    // The client's cache still shows the old run; its clock moves it on and the server confirms.
    api->Update();
    // The model is read only after the exchange with the server has finished.
    Settle();
    EXPECT_EQ(Model()->Definition->Id, 2);
    EXPECT_EQ(InWallet(Points), 10);
    EXPECT_TRUE(Model()->BattlePass->Stages[0].ClaimedFree)
        << "The server's word, with the claim of the new run, replaced the local guess of fresh stages";
    // A second client without any cache has to arrive at the same run.
    const auto restarted = MakeBattlePassApi();
    ASSERT_FALSE(restarted->Load().Result()->HasError());
    EXPECT_EQ(restarted->GetModel(BattlePassType::BattlePass)->BattlePass->DefinitionId, 2);
}

TEST_F(BattlePassFeature, APassWhoseSeasonEndedWithoutSuccessorSellsAndPaysNothing) {
    const auto window = Make<RequirementDate>();
    window->RequiredDate = DateTime(2026, 4, 20);
    window->EndDate = DateTime(2026, 5, 10);
    monthly->IsRepeatingEveryMonth = false;
    // 20 April plus 20 days and 1 day of down time is 11 May, well before the 20th set below, and
    // no other definition exists to follow.
    monthly->Duration = TimeSpan::FromDays(20);
    monthly->Requirement = window;
    Load();
    // Enough gems for the purchase, so the refusal comes from the ended pass and not from the
    // price.
    Give(Gems, 100);
    time->Set(DateTime(2026, 5, 20, 12, 0, 0, DateTimeKind::Utc));
    // Purchase and claim share one refusal, so the text speaks of claiming here too.
    EXPECT_EQ(Send(BUY_STAGE, BuyRequest(1, 1))->Error,
              "BattlePass with id 1 is Inactive while trying to claim stage 1");
    EXPECT_EQ(Send(CLAIM_STAGE, ClaimRequest(1, 0, true, false, false))->Error,
              "BattlePass with id 1 is Inactive while trying to claim stage 0");
    EXPECT_EQ(Balance(Gems), 100);
    EXPECT_EQ(Balance(Gold), 0);
    EXPECT_TRUE(Stored()->Stages.empty());
}

TEST_F(BattlePassFeature, TracksOpenByThePurchaseRecordAndTheCheatOnlyWithCheats) {
    Load();
    Give(Tracks, 2);
    // Stage 0 is reached already, so nothing is sold. The request matters for its side effect: it
    // brings the stored track flags in line with the balance of 2.
    ASSERT_FALSE(Send(BUY_STAGE, BuyRequest(1, 0))->NotEnoughCurrency);
    EXPECT_FALSE(Stored()->IsAdvancedPassActive);
    EXPECT_TRUE(Stored()->IsPremiumPassActive);

    registry.CheatsEnabled = false;
    const auto model = Model();
    EXPECT_TRUE(api->CheatPremium(3).Result()->HasError());
    EXPECT_EQ(Model(), model) << "A refused cheat leaves the cache";
    EXPECT_FALSE(Stored()->IsAdvancedPassActive);
    registry.CheatsEnabled = true;
    // The value 1 stands for the advanced track, the one still closed.
    EXPECT_FALSE(api->CheatPremium(1).Result()->HasError());
    EXPECT_TRUE(Model()->BattlePass->IsAdvancedPassActive);
}

TEST_F(BattlePassFeature, APassOfARetiredDefinitionIsDeletedAndTheStagesFollowTheData) {
    Load();
    // No definition has id 9, which is how a pass looks once its definition is gone. The claimed
    // mark tells the old row from a new one, whose stages are unclaimed.
    Stored()->DefinitionId = 9;
    Stored()->Stages[0].ClaimedFree = true;
    const auto reloaded = Send(LOAD_BATTLEPASS, Make<LoadBattlePassRequest>());
    ASSERT_FALSE(reloaded->HasError());
    ASSERT_EQ(Table<BattlePass>().AllOfUser(session->UserId).size(), 1u) << "Deleted, and made anew";
    EXPECT_EQ(Stored()->DefinitionId, 1);
    EXPECT_FALSE(Stored()->Stages[0].ClaimedFree);

    BattlePass pass;
    // One slot against three definitions: the missing two are added behind it with indices that
    // match their place, and the mark already set is kept.
    pass.Stages = {{.DefinitionSlotIndex = 0, .ClaimedFree = true}};
    BattlePassService::CheckForMissingStages(*monthly, pass);
    ASSERT_EQ(pass.Stages.size(), 3u);
    EXPECT_TRUE(pass.Stages[0].ClaimedFree);
    EXPECT_EQ(pass.Stages[2].DefinitionSlotIndex, 2);
    // With one definition fewer, the surplus slot is dropped, so slots and definitions match in
    // number again.
    monthly->StageDefinitions.pop_back();
    BattlePassService::CheckForMissingStages(*monthly, pass);
    EXPECT_EQ(pass.Stages.size(), 2u);
}

}  // namespace
}  // namespace Tarnwick
