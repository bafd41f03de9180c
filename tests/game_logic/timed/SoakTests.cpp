/*
 * Puts energy, inbox, idle earnings, dungeons, joyride and grave upgrades on one server and sends
 * them ten thousand random requests. The features share the player's currencies and one clock, so
 * a fault in one can surface in another. After each step the stored balances must not be negative
 * and the client wallet must agree with the server on gold and gems. At the end the long-lived
 * client APIs are compared with stored records or with newly loaded APIs, which shows whether
 * their caches drifted.
 */
#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "game_logic/energy/Module.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/timed/TimedTest.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "runtime/Random.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

namespace {

constexpr int64_t Gold = 1;

// Drops experience and reports the same progress whatever happens, so the run never moves the
// player to another stage.
struct Progress final : IPlayerProfileHandler {
    void AddXp(const ActionContext&, int32_t) override {}
    ChapterProgress GetBaseStageInfo(const Session&) const override { return {1, 1, ProgressMode::Base}; }
    AccountFlags SetAccountFlags(const Session&, AccountFlags flags, bool) override { return flags; }
};

// Gives one chapter of five stages for whichever player, mode or chapter is asked about.
struct OneChapter final : IChapterCounter {
    int32_t TotalChapters(ProgressMode) const override { return 1; }
    int32_t CountStageInChapters(int32_t, ProgressMode) const override { return 5; }
    int32_t TotalProgressChapters(int64_t) const override { return 1; }
    int32_t CountStagesInChapter(int64_t, int32_t) const override { return 5; }
};

/// Every timed feature at once, under a long run of valid, repeated and absurd requests.
class TimedSoak : public TimedTest {
protected:
    TimedSoak() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterEnergyTypes();
        RegisterInboxTypes();
        RegisterIdleTypes();
        RegisterElementalDungeonsTypes();
        RegisterJoyrideTypes();
        RegisterUpgradeyardTypes();
        RegisterRewardsServer(registry);
        RegisterEnergyServer(registry);
        RegisterInboxServer(registry);
        RegisterIdleServer(registry);
        RegisterElementalDungeonsServer(registry);
        RegisterJoyrideServer(registry);
        RegisterUpgradeyardServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        registry.Provide<IPlayerProfileHandler>(Make<Progress>());
        registry.Provide<IChapterCounter>(Make<OneChapter>());
        registry.CheatsEnabled = false;
        Start();
        CommonLocator::Register<IRewardApi>(MakeRewardApi());

        tables.Add<CurrencyDefinition>(Gold, "Gold");
        AddContent();
        const auto energy = Table<EnergyPlayerData>().AddNew(session->UserId);
        energy->MaxEnergy = 30;
        energy->RechargeTimePerPoint = 300;
        // Energy starts at its maximum of 30. The gems are finite too: 200 pay for ten energy
        // deals at 20 each, so purchases also meet an empty purse unless gems come in.
        Give(Energy, 30);
        Give(Gold, 500);
        Give(Gems, 200);
    }

    // Fills in one small definition for each feature. The limits are low, such as two attempts or
    // two entries, so that the loop runs into them often.
    void AddContent() {
        const auto deal = tables.Add<EnergyDealDefinition>(1, "one");
        deal->InGamePrice.push_back(MakeTransaction(Gems, 20));
        deal->EnergyAmount = 10;
        // The joyride definition below names this table, id 9, as its reward.
        AddCurrencyReward(tables, 9, Gold, 5);

        const auto idle = tables.Add<IdleEarningsDefinition>(1);
        idle->MaxHourCapacity = 8;
        idle->MaxEnergyBuys = 2;
        idle->MaxAdBuys = 2;
        idle->SkipEnergyCost = 5;
        idle->HourSkipEnergyGain = 1;
        idle->HourSkipAdGain = 1;
        const auto rates = idle->EarningPerStages.emplace_back(Make<EarningPerChapter>());
        rates->XpPerHour = 3;
        const auto gold = rates->CurrenciesToGain.emplace_back(Make<CurrencyEarnings>());
        gold->Currency = Gold;
        gold->Value = 1.5F;
        gold->PercentNegativeDeviation = gold->PercentPositiveDeviation = 20;

        const auto dungeon = tables.Add<ElementalDungeonDefinition>(1, "d");
        dungeon->MaxDailyAttempts = 2;
        const auto rung = dungeon->AttemptPurchases.emplace_back(Make<ElementalDungeonAttemptPurchase>());
        rung->CurrencyCost = Transactions{MakeTransaction(Gems, 5)};
        rung->AttemptsReward = 1;
        dungeon->UnlockPrice = Transactions{MakeTransaction(Gems, 15)};
        const auto schedule = tables.Add<ElementalDungeonScheduleDefinition>(1);
        schedule->StartDate = DateTime(2026, 1, 1);
        // The first event lists no dungeon and the second lists dungeon 1, so the models may be
        // empty at some times; the loop checks for that before using them.
        schedule->Schedule.push_back(Make<ElementalDungeonEvent>());
        schedule->Schedule.push_back(Make<ElementalDungeonEvent>());
        schedule->Schedule.back()->ActiveDungeons.push_back(1);

        const auto joyride = tables.Add<JoyrideDefinition>(1);
        joyride->Periodicity = TimeSpan::FromHours(6);
        joyride->EntryLimit = 2;
        joyride->Reward = 9;

        // Ids 1 to 3 get weights 10, 20 and 30 and rarities cast from the id. The maximum level of
        // 3 is what the final check on upgrade values relies on, so change both together.
        for (const int64_t id : {1, 2, 3}) {
            const auto bonus = tables.Add<GraveBonusDefinition>(id);
            bonus->DropChanceWeight = 10 * static_cast<int32_t>(id);
            bonus->MaxLevel = 3;
            bonus->Rarity = static_cast<BonusRarity>(id);
            yard->BaseLevelSetting.CustomBonuses.push_back(id);
        }
        tables.Add<GravesCostDefinition>(1)->GoldToNextLevel = {10, 20};
        yard->BaseCurrencyType = Gold;
        yard->ReshuffleCurrencyType = Gems;
        yard->ReshuffleCost = {5, 10};
        yard->HighestRarityReshuffleChanceBonusPercent = 40;
        yard->GraveCosts = 1;
        // The only grave level falls back to the base settings, which hold the three bonuses added
        // above.
        yard->GraveLevels.push_back({.UseBaseLevelSetting = true});
    }

    // This initializer runs before the constructor body, so the definition already exists when
    // AddContent fills it in.
    const Ref<GraveProgressionDefinition> yard = tables.Add<GraveProgressionDefinition>(1);
};

TEST_F(TimedSoak, TenThousandMixedRequestsKeepEveryBalanceAndCacheSound) {
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    const auto energy = MakeEnergyManagementApi();
    const auto inbox = MakeInboxApi();
    const auto idle = MakeIdleEarningsApi();
    const auto dungeons = MakeElementalDungeonsApi();
    const auto joyride = MakeJoyrideApi();
    const auto graves = MakeUpgradeyardApi();
    // The APIs get their first data before the loop, so the steps start from caches that agree
    // with the server.
    energy->Load().Result();
    inbox->LoadInbox().Result();
    idle->CheckOrCreateProfile().Result();
    dungeons->Load().Result();
    joyride->Load().Result();
    graves->Load().Result();

    // A fixed seed makes the loop's own draws repeatable. Adding, removing or reordering a draw
    // shifts those after it, so a step number from an earlier run then points at something else.
    Random random(20261228);
    // Extremes, zero and a negative stand beside small numbers that can be valid, since the same
    // list serves as amounts, ids and counts.
    const int32_t absurd[] = {0, -1, 1, 2, 30, INT32_MAX, INT32_MIN, 7};
    auto any = [&] { return absurd[random.Next(static_cast<int32_t>(std::size(absurd)))]; };
    for (int step = 0; step < 10000; ++step) {
        SCOPED_TRACE(step);
        // The upper bound is exclusive: 0 to 16 have their own cases and 17 falls to the default,
        // the one action that moves the clock.
        const int32_t action = random.Next(18);
        SCOPED_TRACE(action);
        switch (action) {
            case 0: energy->RemoveEnergy(random.Next(12), "battle").Result(); break;
            case 1: energy->BuyEnergy().Result(); break;
            case 2: energy->GetEnergyDeal().Result(); break;
            case 3: energy->GetEnergyInfo().Result(); break;
            case 4: {
                const auto request = Make<RemoveEnergyRequest>();
                request->amount = any();
                // This request goes around the energy API, which therefore has to load again to
                // learn the new amount.
                Send(EnergyManagementServiceConstants::REMOVE_ENERGY, request);
                energy->Load().Result();
                break;
            }
            case 5: inbox->ClaimMessage({any()}).Result(); break;
            case 6: idle->ClaimTimedEarnings().Result(); break;
            case 7:
                idle->ClaimEnergyEarnings().Result();
                // The idle API made this claim, so the energy API's own cache needs a load to
                // catch up.
                energy->Load().Result();
                break;
            case 8: idle->ClaimAdEarnings().Result(); break;
            case 9: {
                // The reference follows the API's current list, which a call may change, so
                // emptiness is checked again before each use of the first model. Buying comes
                // before unlocking, so a purchase can also be tried on a locked dungeon.
                const auto& models = dungeons->ElementalDungeonModels();
                if (!models.empty()) dungeons->BuyAttempt(models[0]).Result();
                if (!models.empty()) dungeons->UnlockDungeon(models[0]).Result();
                if (!models.empty()) dungeons->UseAttempt(models[0]).Result();
                break;
            }
            case 10: {
                const auto& models = dungeons->ElementalDungeonModels();
                if (!models.empty() && random.Next(2) == 0) {
                    dungeons->LevelUpStage(models[0]).Result();
                    break;
                }
                // Behind the API's back, only what the server must refuse.
                const int32_t refused[] = {0, -1, INT32_MAX, INT32_MIN};
                const auto request = Make<LevelUpDungeonStageRequest>();
                // Only dungeon 1 of the ids 0 to 2 exists, and the amounts are invalid even for
                // that one. An accepted request would change progress without the API knowing and
                // spoil the comparison at the end.
                request->DungeonDefinitionId = random.Next(3);
                request->LevelUpAmount = refused[random.Next(4)];
                ASSERT_TRUE(Send(ElementalDungeonsServiceConstants::PROGRESS_DUNGEON, request)->HasError());
                break;
            }
            case 11: joyride->Entry().Result(); break;
            case 12: joyride->ClaimReward(any()).Result(); break;
            case 13: graves->UnlockPayed(any(), 2).Result(); break;
            case 14: graves->ReRoll(2).Result(); break;
            case 15: {
                const auto offered = graves->ChosenDefinitions();
                // With bonuses on offer, three draws in four take the first of them and the rest
                // take a value from the absurd list. With none on offer it is always such a value.
                const int64_t id = offered.empty() || random.Next(4) == 0 ? any() : offered[0]->Id;
                graves->FinishTransaction(random.Next(3), {{id, random.Next(3)}}).Result();
                break;
            }
            case 16: graves->UnlockFree(any(), any()).Result(); break;
            default:
                // Moves run from 1 to 599 minutes. About 555 of them averaging five hours cover
                // nearly 116 days, enough to cross many joyride periods and day changes.
                time->Set(time->DateTime().AddMinutes(random.Next(1, 600)));
                // The dungeon schedule depends on the clock, so the models are refreshed right
                // after it moves.
                dungeons->TryReload().Result();
                break;
        }
        // Assertions end the test at the first broken step, while the traces still name it. Energy
        // is only held to zero or more here, as its cache is compared after the loop.
        for (const int64_t currency : {Gold, Gems, Energy}) ASSERT_GE(Balance(currency), 0) << currency;
        ASSERT_EQ(InWallet(Gold), Balance(Gold)) << "The wallet follows the server";
        ASSERT_EQ(InWallet(Gems), Balance(Gems)) << "The wallet follows the server";
    }

    for (const int64_t currency : {Gold, Gems}) EXPECT_EQ(InWallet(currency), Balance(currency)) << currency;
    // Other features spend energy and the clock has moved, so the cache is loaded again before it
    // is compared.
    energy->Load().Result();
    EXPECT_EQ(energy->CachedEnergyAmount(), Balance(Energy));
    const auto record = Table<GraveUpgradeData>().FirstOfUser(session->UserId);
    for (const auto& value : record->UpgradeValues) EXPECT_LE(value.level, 3);
    // Unlike energy, the grave API is not loaded again first: its level and free pulls must have
    // stayed right through its own calls.
    EXPECT_EQ(graves->CurrentLevel(), record->CurrentLevel);
    EXPECT_EQ(graves->FreePullsAmount(), record->FreePulls);

    // Brings the old API up to the current time, so that both it and the new one describe the same
    // dungeons.
    dungeons->TryReload().Result();
    const auto fresh = MakeElementalDungeonsApi();
    fresh->Load().Result();
    // The loop below indexes both lists by the same position, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(fresh->ElementalDungeonModels().size(), dungeons->ElementalDungeonModels().size());
    for (size_t index = 0; index < fresh->ElementalDungeonModels().size(); ++index) {
        const auto& cached = *dungeons->ElementalDungeonModels()[index]->ElementalDungeonProgress;
        const auto& loaded = *fresh->ElementalDungeonModels()[index]->ElementalDungeonProgress;
        EXPECT_EQ(cached.DailyAttemptsRemaining, loaded.DailyAttemptsRemaining);
        EXPECT_EQ(cached.IsUnlocked, loaded.IsUnlocked);
        EXPECT_EQ(cached.ChapterUnlocked, loaded.ChapterUnlocked);
        EXPECT_EQ(cached.StageUnlocked, loaded.StageUnlocked);
    }
    // The loop posts no messages, so its claims name ids the inbox does not hold, and they must
    // not change the count.
    const auto freshInbox = MakeInboxApi();
    freshInbox->LoadInbox().Result();
    EXPECT_EQ(freshInbox->GetMessages().size(), inbox->GetMessages().size());
}

}  // namespace

}  // namespace Tarnwick
