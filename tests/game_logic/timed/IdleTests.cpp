/*
 * Follows a patrol that gathers experience and gold by the hour, and the quick claims paid with
 * energy or a watched advertisement. The fixture runs the rewards, energy and idle modules over
 * one set of tables, with a fake profile that sums up experience. The API creates the player's
 * idle row; the tests then move the clock, claim, and compare the result with the balances, the
 * wallet and that row. Gold gathers in fractions but is paid in whole coins, which the expected
 * sums reflect.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_logic/energy/Module.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/idle/server/IdleEarningsService.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/timed/TimedTest.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

namespace {

using namespace IdleServiceConstants;

constexpr int64_t Gold = 1;

/// A player in chapter 2, stage 3, whose experience is only counted.
struct Progress final : IPlayerProfileHandler {
    void AddXp(const ActionContext&, int32_t amount) override { Xp += amount; }
    // The stage, 3, comes before the chapter, 2. The other way round, the row worth 1000
    // experience an hour would be within reach.
    ChapterProgress GetBaseStageInfo(const Session&) const override { return {3, 2, ProgressMode::Base}; }
    AccountFlags SetAccountFlags(const Session&, AccountFlags flags, bool) override { return flags; }

    int64_t Xp = 0;
};

class IdleFeature : public TimedTest {
protected:
    IdleFeature() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterEnergyTypes();
        RegisterIdleTypes();
        RegisterRewardsServer(registry);
        RegisterEnergyServer(registry);
        RegisterIdleServer(registry);
        registry.Provide<IPlayerProfileHandler>(progress);
        Start();

        tables.Add<CurrencyDefinition>(Gold, "Gold");
        definition->MaxHourCapacity = 8;
        definition->MaxEnergyBuys = 2;
        definition->MaxAdBuys = 1;
        definition->SkipEnergyCost = 5;
        definition->HourSkipEnergyGain = 2;
        definition->HourSkipAdGain = 1;
        // The player stands exactly at the second row. The first is behind, and the third is one
        // stage ahead, where its 1000 would stand out in the sums if it were picked.
        for (const auto [chapter, stage, xp] : {std::tuple{1, 1, 1}, {2, 3, 5}, {2, 4, 1000}}) {
            const auto row = definition->EarningPerStages.emplace_back(Make<EarningPerChapter>());
            row->ChapterLevel = chapter;
            row->StageLevel = stage;
            row->XpPerHour = xp;
            const auto gold = row->CurrenciesToGain.emplace_back(Make<CurrencyEarnings>());
            gold->Currency = Gold;
            gold->Value = 0.9F;
        }
        // The energy skips are paid through the energy service, so the player needs an energy row.
        // The balance starts at 0, and a test gives what it means to spend.
        const auto energy = Table<EnergyPlayerData>().AddNew(session->UserId);
        energy->MaxEnergy = 30;
        api = MakeIdleEarningsApi();
        // This creates the row that the next line looks up. It is checked with EXPECT because
        // ASSERT cannot be used in a constructor.
        EXPECT_FALSE(api->CheckOrCreateProfile().Result()->HasError());
        record = Table<PlayerIdleData>().FirstOfUser(session->UserId);
    }

    void Wait(double hours) { time->Set(time->DateTime().AddHours(hours)); }

    const Ref<IdleEarningsDefinition> definition = tables.Add<IdleEarningsDefinition>(1);
    const Ref<Progress> progress = Make<Progress>();
    Ref<IIdleEarningsApi> api;
    Ref<PlayerIdleData> record;
};

TEST_F(IdleFeature, APatrolAccruesByTheHourUpToItsCapacityAndIsClaimed) {
    ASSERT_TRUE(record);
    EXPECT_FALSE(api->MaxEarnings().Result());
    ASSERT_FALSE(wallet->Load().Result()->HasError());

    // 3.5 hours at 5 make 17.5 experience, cut to 17. At 0.9 an hour they make 3.15 gold, of which
    // the claim pays 3 and keeps 0.15.
    Wait(3.5);
    const auto info = api->GetEarningsInfo().Result();
    EXPECT_EQ(info->earningsPerHour.xpPerHour, 5) << "The furthest row that the player has reached";
    EXPECT_FLOAT_EQ(info->earnedStuff.xp, 17);
    EXPECT_FLOAT_EQ(info->earnedStuff.currencies.at(Gold), 3.15F);
    EXPECT_EQ(api->CurrentHours().Result(), 3);
    EXPECT_FALSE(api->MaxEarnings().Result());

    const auto claimed = api->ClaimTimedEarnings().Result();
    ASSERT_FALSE(claimed->HasError());
    EXPECT_EQ(claimed->earnedStuff.xp, 17);
    EXPECT_EQ(Balance(Gold), 3);
    EXPECT_EQ(InWallet(Gold), 3);
    EXPECT_EQ(progress->Xp, 17);
    EXPECT_NEAR(record->CurrencyEarned.at(Gold), 0.15F, 1e-4) << "The fraction stays for the next patrol";

    // Thirty hours count as the capacity of 8. Their 7.2 gold and the 0.15 kept make 7.35, so 7
    // are paid, and the balance goes from 3 to 10.
    Wait(30);
    const auto full = api->GetEarningsInfo().Result();
    EXPECT_TRUE(full->earnedStuff.maxReached);
    EXPECT_FLOAT_EQ(full->earnedStuff.xp, 40) << "Eight hours at most";
    Wait(5);
    EXPECT_FLOAT_EQ(api->GetEarningsInfo().Result()->earnedStuff.xp, 40);
    EXPECT_EQ(api->ClaimTimedEarnings().Result()->earnedStuff.currencies.at(0)->Amount, 7);
    EXPECT_EQ(Balance(Gold), 10);
    EXPECT_FALSE(api->MaxEarnings().Result()) << "A claim restarts the patrol";
}

// The gems of the patrol's extra reward are distributed on the server beside its gold: each claim brings both into the
// wallet that the top bar shows.
TEST_F(IdleFeature, EveryCurrencyThatAClaimPaysReachesTheWallet) {
    CommonLocator::Register<IRewardApi>(MakeRewardApi());
    const int64_t extraGems = AddCurrencyReward(tables, 900, Gems, 4);
    for (const auto& row : definition->EarningPerStages) {
        row->AdditionalReward = extraGems;
        // At 50 percent an hour, two hours come to 100, so claims of two hours or more can count
        // on the extra reward. The timed claim covers 4 hours and the energy skip 2, and the
        // advertisement's gain is raised from 1 to 2 below.
        row->PercentPerHour = 50;
    }
    definition->HourSkipAdGain = 2;
    Give(Energy, 10);
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    Watch(IdleAd);
    Wait(4);
    // Held as functions so that each claim runs in its turn, after the gems from the one before
    // have been noted.
    const std::vector<std::pair<std::string, std::function<Ref<ClaimResult>()>>> claims = {
        {"timed", [&] { return api->ClaimTimedEarnings().Result(); }},
        {"energy", [&] { return api->ClaimEnergyEarnings().Result(); }},
        {"advertisement", [&] { return api->ClaimAdEarnings().Result(); }}};
    int32_t gems = 0;
    for (const auto& [name, claim] : claims) {
        ASSERT_FALSE(claim()->HasError()) << name;
        EXPECT_GT(Balance(Gems), gems) << name << ": the claim rolls the extra reward";
        gems = Balance(Gems);
        EXPECT_EQ(InWallet(Gems), gems) << name;
        EXPECT_EQ(InWallet(Gold), Balance(Gold)) << name;
    }
}

TEST_F(IdleFeature, AClockSetBackAccruesNothingAndTakesNothing) {
    Wait(2);
    ASSERT_FALSE(api->ClaimTimedEarnings().Result()->HasError());
    const DateTime checked = record->LastCheck;
    const int32_t gold = Balance(Gold);
    // Counted plainly, five hours backwards would take 4.5 gold from the player. The claim must
    // instead succeed with nothing in it.
    Wait(-5);
    const auto claimed = api->ClaimTimedEarnings().Result();
    ASSERT_FALSE(claimed->HasError());
    EXPECT_EQ(claimed->earnedStuff.xp, 0);
    EXPECT_EQ(Balance(Gold), gold);
    EXPECT_GE(record->CurrencyEarned.at(Gold), 0);
    // The patrol restarts from the earlier time. If it kept the later one, the hour waited below
    // would still lie before it and earn nothing.
    EXPECT_LE(record->LastCheck, checked);
    Wait(1);  // The patrol restarted at the claim.
    EXPECT_FLOAT_EQ(api->GetEarningsInfo().Result()->earnedStuff.xp, 5);
}

TEST_F(IdleFeature, EnergySkipsCountOnlyWhenPaidAndRestartAtUtcMidnight) {
    Give(Energy, 7);
    // One hour before UTC midnight, so that the two-hour wait further down crosses it.
    time->Set(DateTime(2026, 5, 1, 23, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(api->ClaimEnergyEarnings().Result()->HasError());
    EXPECT_EQ(Balance(Energy), 2);
    EXPECT_EQ(Balance(Gold), 1) << "Two hours of 0.9 gold";
    {
        // Confined to this block, so that the list holds just the entry that the refused claim
        // logs.
        const Diagnostics::Capture log;
        EXPECT_EQ(api->ClaimEnergyEarnings().Result()->Error, "Cannot subtract energy.");
        EXPECT_EQ(log.Errors(),
                  std::vector<std::string>{"IdleEarningsService::GetEnergyEarnings: Cannot subtract energy."});
    }
    EXPECT_EQ(record->TodayEnergyClaims, 1) << "A refused payment uses up no try";

    Give(Energy, 20);
    // The second paid skip reaches the limit of 2, so the next is refused and costs nothing: 2 and
    // 20 less 5 leave 17.
    EXPECT_FALSE(api->ClaimEnergyEarnings().Result()->HasError());
    EXPECT_EQ(api->ClaimEnergyEarnings().Result()->Error, NO_ENERGY_BUYS);
    EXPECT_EQ(Balance(Energy), 17);
    EXPECT_EQ(api->SkipTriesInfo().Result()->energySkipsTodayRemaining, 0);

    Wait(2);  // 01:00 of the next UTC day.
    const auto tries = api->SkipTriesInfo().Result();
    EXPECT_EQ(tries->energySkipsTodayRemaining, 2);
    EXPECT_EQ(tries->adSkipsTodayRemaining, 1);
    ASSERT_TRUE(tries->possibleEarns);
    EXPECT_FLOAT_EQ(tries->possibleEarns->xp, 5);
    Watch(IdleAd);
    EXPECT_FALSE(api->ClaimAdEarnings().Result()->HasError());
    // The watch is used up as well, yet the answer names the daily limit, so the limit is checked
    // before the watch.
    EXPECT_EQ(api->ClaimAdEarnings().Result()->Error, NO_AD_BUYS);
}

TEST_F(IdleFeature, TheQuickEarningForAnAdvertisementPaysOnlyForAWatchOfItsPlacement) {
    // Raised from 1, because at the limit the last claim would be refused with NO_AD_BUYS and not
    // for want of a watch.
    definition->MaxAdBuys = 3;
    EXPECT_EQ(api->ClaimAdEarnings().Result()->Error, NO_AD_WATCHED);
    Watch(DoubleAd);
    EXPECT_EQ(api->ClaimAdEarnings().Result()->Error, NO_AD_WATCHED) << "Another placement's watch pays nothing here";
    EXPECT_EQ(progress->Xp, 0);

    Watch(IdleAd);
    EXPECT_FALSE(api->ClaimAdEarnings().Result()->HasError());
    EXPECT_EQ(progress->Xp, 5) << "An hour at 5 experience an hour";
    EXPECT_EQ(api->ClaimAdEarnings().Result()->Error, NO_AD_WATCHED) << "Each watch pays once";
    EXPECT_EQ(record->TodayAdClaims, 1);
}

TEST_F(IdleFeature, TheTimeSkipCheatIsForDevelopmentServersOnly) {
    // Three hours at 5 make 15 experience. Had the second skip been granted, the sum would be 30,
    // still under the capacity, so the unchanged 15 proves the refusal.
    api->TimeSkip(3).Result();
    EXPECT_FLOAT_EQ(api->GetEarningsInfo().Result()->earnedStuff.xp, 15);
    registry.CheatsEnabled = false;
    const auto request = Make<IdleTimeSkipCheatRequest>();
    request->Hours = 3;
    EXPECT_TRUE(Send(TIME_SKIP, request)->HasError());
    EXPECT_FLOAT_EQ(api->GetEarningsInfo().Result()->earnedStuff.xp, 15);

    // Without the row, a question about earnings answers with an error, and a claim still returns
    // a result, with an empty list of currencies.
    Table<PlayerIdleData>().Remove(record->Id);
    EXPECT_EQ(api->GetEarningsInfo().Result()->Error, NO_PLAYER_DATA);
    EXPECT_TRUE(api->ClaimTimedEarnings().Result()->earnedStuff.currencies.empty());
}

}  // namespace

}  // namespace Tarnwick
