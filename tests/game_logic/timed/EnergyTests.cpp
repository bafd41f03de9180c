/*
 * Checks energy from both sides, the client's cached amount and the server's balance, through
 * regeneration, spending, daily deals, advertisements and calls from other features. The fixture
 * gives one player a full tank of 30, a recharge of 300 seconds a point and a ladder of deals. A
 * test prepares the balance, the due time or the clock, loads the client and then acts through the
 * API. Requests sent directly pass by the client's cache and show what the server itself answers.
 */
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/energy/Module.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/timed/TimedTest.h"

namespace Tarnwick {

namespace {

using namespace EnergyManagementServiceConstants;

constexpr int64_t BoughtStatistic = 40;
constexpr int64_t AdStatistic = 41;
constexpr int64_t EnergyAd = 6;

class EnergyFeature : public TimedTest {
protected:
    EnergyFeature() {
        RegisterEnergyTypes();
        RegisterEnergyServer(registry);
        registry.AddTable<AdActivityDataRepository>();
        Start();
        settings->EnergyAmountForAd = 10;
        settings->EnergyAdActivity = EnergyAd;
        settings->BuyEnergyWithAdStatisticDefinition = AdStatistic;
        // A deal is on offer while the day's purchase count equals its requirement. The
        // requirements 0, 1 and 3 leave a gap at 2, which the ladder test runs into.
        for (const auto [id, bought, price, amount] : {std::tuple{1, 0, 10, 30}, {2, 1, 20, 40}, {3, 3, 50, 90}}) {
            const auto deal = tables.Add<EnergyDealDefinition>(id, "deal" + std::to_string(id));
            deal->BoughtRequirement = bought;
            deal->InGamePrice.push_back(MakeTransaction(Gems, price));
            deal->EnergyAmount = amount;
            deal->StatisticDefinition = BoughtStatistic;
        }
        // This is the server's own row and not a copy: tests set the due time through it and read
        // the server's changes from it.
        record = Table<EnergyPlayerData>().AddNew(session->UserId);
        record->MaxEnergy = 30;
        record->RechargeTimePerPoint = 300;
        Give(Energy, 30);
        api = MakeEnergyManagementApi();
    }

    /// The wallet and the API as after a start of the game.
    void LoadClient() {
        // A failed ASSERT returns only from the function it stands in, so these helpers return
        // void and the calling test goes on.
        ASSERT_FALSE(wallet->Load().Result()->HasError());
        api->Load().Result();
    }

    // Grants or takes the difference on the server: from 30, an amount of 25 subtracts 5, and an
    // equal amount does nothing.
    void SetEnergy(int32_t amount) {
        const int32_t now = Balance(Energy);
        if (amount > now) Give(Energy, amount - now);
        if (amount < now)
            ASSERT_FALSE(
                Teller().ProceedSubtractTransaction(context, {MakeTransaction(Energy, now - amount)})->HasError());
    }

    int64_t Statistic(int64_t id) { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, id)->Value; }

    Ref<EnergyPlayerData> record;
    Ref<IEnergyManagementApi> api;
};

TEST_F(EnergyFeature, RegeneratesWholeIntervalsUpToTheCapOnTheClock) {
    const DateTime start = time->DateTime();
    struct Case {
        int32_t before;
        int32_t after;
        int64_t nextAfterSeconds;
    };
    // Four intervals of 300 s have passed at 1000 s; the cap stops the count, leaving the due time in the past.
    for (const Case& check : {Case{25, 29, 1200}, Case{28, 30, 600}, Case{30, 30, 0}, Case{40, 40, 0}}) {
        SCOPED_TRACE(check.before);
        // The cases share one clock and one row, so each winds the clock back to a second before
        // the due time. Loading there gives the client its starting amount with nothing credited.
        time->Set(start - TimeSpan::FromSeconds(1));
        SetEnergy(check.before);
        // The first point is due at this very time, not an interval later, so by 1000 s points
        // fell due at 0, 300, 600 and 900. From 25 that makes 29, with the next at 1200. From 28
        // the second point fills the tank, and the due time stays at 600.
        record->NextEnergyUpdate = start;
        LoadClient();
        EXPECT_EQ(api->CachedEnergyAmount(), check.before) << "Nothing is due yet";

        time->Set(start + TimeSpan::FromSeconds(1000));
        api->GetEnergyInfo().Result();
        EXPECT_EQ(api->CachedEnergyAmount(), check.after);
        EXPECT_EQ(Balance(Energy), check.after);
        EXPECT_EQ(record->NextEnergyUpdate, start + TimeSpan::FromSeconds(static_cast<double>(check.nextAfterSeconds)));
    }
}

TEST_F(EnergyFeature, TheClientRefreshesOnlyWhenAPointIsDueAndFollowsTheServer) {
    SetEnergy(20);
    const DateTime start = time->DateTime();
    record->NextEnergyUpdate = start + TimeSpan::FromSeconds(100);
    LoadClient();
    EXPECT_EQ(api->RemainingTime(), TimeSpan::FromSeconds(100));

    time->Set(start + TimeSpan::FromSeconds(99));
    Give(Energy, 5);  // Unknown to the client: nothing is asked before the point is due.
    EXPECT_EQ(api->GetEnergyInfo().Result().nextUpdate, start + TimeSpan::FromSeconds(100));
    EXPECT_EQ(api->CachedEnergyAmount(), 20);

    time->Set(start + TimeSpan::FromSeconds(700));  // Three points due.
    const EnergyInfo info = api->GetEnergyInfo().Result();
    // Points fell due at 100, 400 and 700, the last of them at this exact moment. The server held
    // 25 after the grant that the client missed, so the client goes from 20 straight to 28.
    EXPECT_EQ(info.nextUpdate, start + TimeSpan::FromSeconds(1000));
    EXPECT_EQ(api->CachedEnergyAmount(), 28);
    EXPECT_EQ(Balance(Energy), 28);
    EXPECT_EQ(api->RemainingTime(), TimeSpan::FromSeconds(300));

    time->Set(start + TimeSpan::FromSeconds(400));  // A clock set back credits nothing.
    // The next point is due at 1000, so at 400 there is nothing to credit. The request goes
    // straight to the server, because the client answers from its cache until a point is due.
    EXPECT_EQ(Send(GET_ENERGY_INFO, Make<GetEnergyInfoRequest>())->currentEnergy, 28);
}

TEST_F(EnergyFeature, ASpendFromAFullTankStartsTheRechargeAndRefusalsChangeNothing) {
    LoadClient();
    const DateTime start = time->DateTime();
    EXPECT_TRUE(api->RemoveEnergy(5, "battle").Result());
    EXPECT_EQ(Balance(Energy), 25);
    EXPECT_EQ(api->CachedEnergyAmount(), 25);
    // The tank was full until now, so the wait for the next point is counted from this spend.
    EXPECT_EQ(record->NextEnergyUpdate, start + TimeSpan::FromSeconds(300));
    EXPECT_EQ(api->RemainingTime(), TimeSpan::FromSeconds(300));

    time->Set(start + TimeSpan::FromSeconds(10));
    EXPECT_TRUE(api->RemoveEnergy(5, "battle").Result());
    EXPECT_EQ(record->NextEnergyUpdate, start + TimeSpan::FromSeconds(300)) << "Below the cap the timer runs on";

    EXPECT_FALSE(api->RemoveEnergy(21, "battle").Result());
    // Subtracting -5 would add energy, and INT32_MIN has no positive counterpart in 32 bits. Both
    // get the same refusal as 21, which is one more than the balance.
    for (const int32_t amount : {21, -5, INT32_MIN}) {
        const auto request = Make<RemoveEnergyRequest>();
        request->amount = amount;
        EXPECT_EQ(Send(REMOVE_ENERGY, request)->Error, CANNOT_SUBTRACT) << amount;
    }
    EXPECT_EQ(Balance(Energy), 20);
    EXPECT_EQ(api->CachedEnergyAmount(), 20);
}

TEST_F(EnergyFeature, DealsFormADailyLadderPaidInGems) {
    Give(Gems, 15);
    LoadClient();
    EXPECT_EQ(api->GetEnergyDeal().Result()->Id, 1);
    // The first rung takes 10 of 15 gems, and the 5 left do not pay for the second. With 15 more
    // the second is bought and no gems remain. Energy goes from 30 by 30 and 40 to 100.
    EXPECT_TRUE(api->BuyEnergy().Result());
    EXPECT_EQ(Balance(Energy), 60) << "No cap applies to a purchase";
    EXPECT_EQ(api->GetEnergyDeal().Result()->Id, 2);
    EXPECT_FALSE(api->BuyEnergy().Result()) << "5 gems do not pay 20";
    Give(Gems, 15);
    // Give changes the server's balance only, so the client's wallet has to load again to show the
    // new gems.
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    EXPECT_TRUE(api->BuyEnergy().Result());
    EXPECT_EQ(api->GetEnergyDeal().Result(), nullptr) << "No rung for two purchases";
    EXPECT_TRUE(Send(BUY_ENERGY, Make<BuyEnergyRequest>())->HasError());

    EXPECT_EQ(Balance(Gems), 0);
    EXPECT_EQ(Balance(Energy), 100);
    EXPECT_EQ(api->CachedEnergyAmount(), 100);
    EXPECT_EQ(record->EnergyTodayBought, 2);
    EXPECT_EQ(InWallet(Gems), 0);
    EXPECT_EQ(Statistic(BoughtStatistic), 2);

    time->Set(time->DateTime().AddDays(1));
    LoadClient();
    EXPECT_EQ(record->EnergyTodayBought, 0);
    EXPECT_EQ(api->GetEnergyDeal().Result()->Id, 1);
}

// The deal that the client kept overnight is the ended day's second rung: the new day starts at the first.
TEST_F(EnergyFeature, ADealKeptFromYesterdayGivesWayToTodaysFirst) {
    Give(Gems, 100);
    LoadClient();
    EXPECT_TRUE(api->BuyEnergy().Result());
    EXPECT_EQ(api->GetEnergyDeal().Result()->Id, 2);
    time->Set(time->DateTime().AddDays(1));
    // No load comes between the two days, so the client must notice by itself that the deal it
    // kept is out of date.
    EXPECT_EQ(api->GetEnergyDeal().Result()->Id, 1);
    EXPECT_TRUE(api->BuyEnergy().Result());
    EXPECT_EQ(Balance(Gems), 80) << "Yesterday's first and today's first, at 10 gems each";
    EXPECT_EQ(record->EnergyTodayBought, 1);
}

TEST_F(EnergyFeature, TheDailyResetFollowsTheLocalDateOfTheLastPurchase) {
    Give(Gems, 100);
    DateTime::OverrideLocalOffset(TimeSpan::FromHours(10));
    // 15:00 UTC is 01:00 of the next local day: a second purchase that night is the second rung, not the first again.
    time->Set(DateTime(2026, 5, 1, 15, 0, 0, DateTimeKind::Utc));
    LoadClient();
    EXPECT_TRUE(api->BuyEnergy().Result());
    time->Set(DateTime(2026, 5, 1, 16, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Send(LOAD)->definition->Id, 2);
    // Ten hours ahead of UTC this is 00:30 on the 3rd, while the purchase fell on the 2nd. The
    // ladder restarts although less than 24 hours have passed.
    time->Set(DateTime(2026, 5, 2, 14, 30, 0, DateTimeKind::Utc));  // Past the next local midnight.
    EXPECT_EQ(Send(LOAD)->definition->Id, 1);
    // The override is static and outlives the fixture, so it is lifted here for the tests that
    // follow. Use EXPECT in this test: a failing ASSERT would return before this line.
    DateTime::OverrideLocalOffset(std::nullopt);
}

TEST_F(EnergyFeature, AdvertisementsAndTheDebugAdditionGrantEnergy) {
    LoadClient();
    EXPECT_FALSE(api->BuyEnergyWithAd().Result()) << "No advertisement was watched";
    const auto watch = Table<AdActivity>().AddNew(session->UserId);
    watch->Definition = EnergyAd;
    watch->LastWatchedTime = time->DateTime();
    EXPECT_TRUE(api->BuyEnergyWithAd().Result());
    EXPECT_FALSE(api->BuyEnergyWithAd().Result()) << "One watch pays once";
    EXPECT_EQ(Balance(Energy), 40);
    EXPECT_EQ(api->CachedEnergyAmount(), 40);
    EXPECT_EQ(Statistic(AdStatistic), 1);
    // This time is earlier than the one already paid for and still counts, so a watch is new when
    // its time differs from the claimed one, not only when it is later.
    watch->LastWatchedTime = time->DateTime().AddDays(-1);
    EXPECT_TRUE(api->BuyEnergyWithAd().Result()) << "A watch under a clock set back is a watch";
    EXPECT_FALSE(api->BuyEnergyWithAd().Result());
    EXPECT_EQ(Balance(Energy), 50);

    api->AddEnergy(29).Result();
    EXPECT_EQ(api->CachedEnergyAmount(), 50) << "Only the debug amount is granted";
    api->AddEnergy(30).Result();
    EXPECT_EQ(Balance(Energy), 80);
    EXPECT_EQ(api->CachedEnergyAmount(), 80);

    // The same amount was granted just above, so the refusal comes from the cheats flag alone.
    registry.CheatsEnabled = false;
    const auto request = Make<AddEnergyRequest>();
    request->amount = 30;
    EXPECT_TRUE(Send(ADD_ENERGY, request)->HasError());
    EXPECT_EQ(Balance(Energy), 80);
}

TEST_F(EnergyFeature, OtherFeaturesSpendAndAddThroughTheServiceAndTellTheClient) {
    auto& energy = registry.Get<IEnergyManagementService>();
    energy.AddEnergyInternal(context, 50, {"Reward", ""});
    EXPECT_EQ(Balance(Energy), 80);
    EXPECT_FALSE(energy.RemoveEnergyInternal(context, 81, {"idle", "Energy"}));
    EXPECT_TRUE(energy.RemoveEnergyInternal(context, 80, {"idle", "Energy"}));
    EXPECT_EQ(Balance(Energy), 0);
    // The spend leaves its outcome as the last entry of the action's context, so the feature that
    // caused it can pass the new amount on to the client.
    const auto spent = As<EnergyInfoContextData>(context->ContextData.back());
    ASSERT_TRUE(spent);
    ASSERT_TRUE(spent->EnergyData);
    EXPECT_EQ(spent->CurrentEnergy, 0);
    EXPECT_EQ(spent->EnergyData->maxEnergy, 30);

    // Without the player's row a load fails, and a spend gives the same error as one that is too
    // large.
    Table<EnergyPlayerData>().Remove(record->Id);
    EXPECT_TRUE(Send(LOAD)->HasError());
    EXPECT_EQ(Send(REMOVE_ENERGY, Make<RemoveEnergyRequest>())->Error, CANNOT_SUBTRACT);
}

}  // namespace

}  // namespace Tarnwick
