/*
 * Plays the bonus upgrades from both ends: through the player's client API, and through raw
 * requests carrying values that a player's own choices would not give. The results are read from
 * the server's row, the server's balance and the client's wallet, which have to agree. A round is
 * a pull that leaves an offer in ChosenBonuses, then FinishTransaction, which accepts a pick from
 * that offer, empties it and raises the level; rerolls come between the two. The expected numbers
 * follow from the prices and weights in the fixture's constructor, so changing one there changes
 * the tests.
 */
#include <limits>
#include <set>

#include "game_logic/ads/Module.h"
#include "game_logic/timed/TimedTest.h"
#include "game_logic/upgradeyard/Module.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/server/UpgradeyardService.h"

namespace Tarnwick {

namespace {

using namespace UpgradeyardServiceConstants;
using namespace GraveProgressionDefinitionExtensions;

// These ids share one currency table with Gems (2) and Energy (3) of TimedTest, so they must
// differ from both.
constexpr int64_t Gold = 1;
constexpr int64_t AdToken = 6;

class YardFeature : public TimedTest {
protected:
    YardFeature() {
        RegisterAdsTypes();
        RegisterUpgradeyardTypes();
        RegisterUpgradeyardServer(registry);
        Start();

        tables.Add<CurrencyDefinition>(Gold, "Gold");
        tables.Add<CurrencyDefinition>(AdToken, "internal_ad");
        // Ids 1 to 3 weigh 100 together, which keeps the chances in the weight test easy to
        // follow: 40, 40 and 20 percent.
        const struct {
            int64_t id;
            BonusRarity rarity;
            int32_t weight;
        } bonuses[] = {{1, BonusRarity::Common, 40},
                       {2, BonusRarity::Common, 40},
                       {3, BonusRarity::Epic, 20},
                       {4, BonusRarity::Rare, 30}};
        for (const auto& row : bonuses) {
            const auto bonus = tables.Add<GraveBonusDefinition>(row.id);
            bonus->Rarity = row.rarity;
            bonus->DropChanceWeight = row.weight;
            bonus->ValuePerLevel = 0.5F;
            // With 0.5 a level and two levels, a bonus is full at 1.0, and the four of them take
            // eight picks in all.
            bonus->MaxLevel = 2;
            progression->BaseLevelSetting.CustomBonuses.push_back(row.id);
        }
        // The entry is chosen by the level already reached: the first pull, at level 0, costs 100.
        tables.Add<GravesCostDefinition>(1)->GoldToNextLevel = {100, 200, 300};
        progression->BaseCurrencyType = Gold;
        progression->ReshuffleCurrencyType = Gems;
        progression->ReshuffleAdCurrencyType = AdToken;
        progression->ReshuffleCost = {10, 20, 30};
        progression->ReshuffleCostStep = 5;
        progression->HighestRarityReshuffleChanceBonusPercent = 50;
        progression->GraveCosts = 1;
        progression->GraveLevels.push_back({.UseBaseLevelSetting = true});
        api = MakeUpgradeyardApi();
        api->Load().Result();
        // Tests keep this reference and read the server's row through it after each call, without
        // looking it up again.
        record = Table<GraveUpgradeData>().FirstOfUser(session->UserId);
    }

    /// A paid pull of three, then the first bonus offered picked.
    void PullAndPick() {
        api->UnlockPayed(1, 3).Result();
        // Stops before front() is called on an empty offer. A fatal assertion leaves only this
        // helper, so the calling test still runs on.
        ASSERT_FALSE(record->ChosenBonuses.empty());
        api->FinishTransaction(1, {{record->ChosenBonuses.front(), 1}}).Result();
    }

    // Member initialisers run before the constructor's body, so the body can already fill this
    // row.
    const Ref<GraveProgressionDefinition> progression = tables.Add<GraveProgressionDefinition>(1);
    Ref<IUpgradeyardApi> api;
    Ref<GraveUpgradeData> record;
};

TEST_F(YardFeature, CostsAndWeightsFollowTheLadderAndTheRarity) {
    std::vector<int32_t> costs;
    // The three listed prices come first, then the last one grows by the step of 5 for each
    // further reshuffle: 30 + 5 * (done - 3), so 30, 35 and 40 for 3, 4 and 5 done.
    for (int32_t done = 0; done <= 5; ++done) costs.push_back(GetReshuffleCost(*progression, done));
    EXPECT_EQ(costs, (std::vector<int32_t>{10, 20, 30, 30, 35, 40}));

    std::vector<Ref<GraveBonusDefinition>> three;
    for (const int64_t id : {1, 2, 3}) three.push_back(tables.Content->Find<GraveBonusDefinition>(id));
    std::vector<int32_t> weights;
    // The Epic bonus has 20 of 100, a chance of 20 percent, and half as much again makes 30.
    // Beside the unchanged 80 of the others that needs a weight of 80 * 0.3 / 0.7 = 34.3, cut to
    // 34.
    for (const auto& [bonus, weight] : UpgradeyardService::CalculateUpgradeWeights(three, 1, 50))
        weights.push_back(weight);
    EXPECT_EQ(weights, (std::vector<int32_t>{40, 40, 34}));
    weights.clear();
    // Ten times 20 percent is past certainty, where no finite weight beside the others would do.
    // The others drop to 0 instead and the highest keeps its own 20.
    for (const auto& [bonus, weight] : UpgradeyardService::CalculateUpgradeWeights(three, 1, 900))
        weights.push_back(weight);
    EXPECT_EQ(weights, (std::vector<int32_t>{0, 0, 20})) << "Only the highest rarity is left";
}

TEST_F(YardFeature, APaidPullOffersDistinctBonusesAndThePickGainsALevel) {
    ASSERT_TRUE(record);
    Give(Gold, 1000);
    // The wallet is loaded before the pull so that it holds the 1000 from which the client then
    // takes the price.
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    api->UnlockPayed(1, 3).Result();
    EXPECT_EQ(Balance(Gold), 900);
    EXPECT_EQ(InWallet(Gold), 900) << "The wallet pays what the server took";
    EXPECT_EQ(api->PayedPulls(), 1);
    const auto offered = api->ChosenDefinitions();
    ASSERT_EQ(offered.size(), 3u);
    // A set drops duplicates, so three entries left mean three different bonuses.
    EXPECT_EQ(std::set<int64_t>(record->ChosenBonuses.begin(), record->ChosenBonuses.end()).size(), 3u);

    // The middle of the offer is picked, so a server that simply took the first would be noticed.
    const int64_t picked = record->ChosenBonuses[1];
    api->FinishTransaction(1, {{picked, 1}}).Result();
    EXPECT_TRUE(record->ChosenBonuses.empty());
    EXPECT_EQ(api->CurrentLevel(), 1);
    EXPECT_EQ(api->UpgradeData().at(picked).level, 1);
    EXPECT_FLOAT_EQ(api->UpgradeData().at(picked).value, 0.5F);
    EXPECT_EQ(api->ReshufflesLeft(), 3);
}

TEST_F(YardFeature, PicksOutsideTheOfferAndPullsOfNoTriesAreRefused) {
    Give(Gold, 1000);
    api->UnlockPayed(1, 2).Result();
    const int64_t offered = record->ChosenBonuses.front();
    // Two of the four bonuses are on offer, so this search ends at 3 at the latest: a bonus that
    // exists but was not offered.
    int64_t other = 1;
    while (std::ranges::find(record->ChosenBonuses, other) != record->ChosenBonuses.end()) ++other;
    // In order: a bonus not offered, more picks than the one try, the same bonus listed twice, no
    // pick at all, and a negative amount.
    const std::vector<BonusPick> forged[] = {
        {{other, 1}}, {{offered, 2}}, {{offered, 1}, {offered, 1}}, {}, {{offered, -1}}};
    for (const auto& picks : forged) {
        const auto request = Make<UpgradeGraveStatsRequest>();
        request->Tries = 1;
        request->AmountUpgraded = picks;
        EXPECT_EQ(Send(FINISH_TRANSACTION, request)->Error, INVALID_PICK);
    }
    const auto manyTries = Make<UpgradeGraveStatsRequest>();
    // The pick itself is valid here; only the number of tries is out of proportion to it.
    manyTries->Tries = INT32_MAX;
    manyTries->AmountUpgraded = {{offered, 1}};
    EXPECT_EQ(Send(FINISH_TRANSACTION, manyTries)->Error, INVALID_PICK);
    EXPECT_TRUE(record->UpgradeValues.empty());
    EXPECT_EQ(record->CurrentLevel, 0);

    for (const int32_t tries : {0, -1}) {
        const auto request = Make<GetRollsRequest>();
        request->Tries = tries;
        request->Amount = 3;
        EXPECT_EQ(Send(UPGRADE_FOR_COIN, request)->Error, INVALID_TRIES);
        EXPECT_EQ(Send(UPGRADE_FOR_FREE, request)->Error, INVALID_TRIES);
    }
    const auto huge = Make<GetRollsRequest>();
    // Even at 100 Gold a pull, the price of this many does not fit an int32_t. The balance below
    // must still be the 900 left by the one real pull.
    huge->Tries = INT32_MAX;
    huge->Amount = 3;
    EXPECT_TRUE(Send(UPGRADE_FOR_COIN, huge)->HasError());
    EXPECT_EQ(record->FreePulls, 0);
    EXPECT_EQ(record->PaidLevels, 1);
    EXPECT_EQ(Balance(Gold), 900);

    const auto free = Make<GetRollsRequest>();
    free->Tries = 1;
    free->Amount = 3;
    EXPECT_EQ(Send(UPGRADE_FOR_FREE, free)->Error, NOT_ENOUGH_FREE_PULLS);
    const auto grant = Make<GetFreePullsRequest>();
    grant->Amount = 1;
    EXPECT_FALSE(Send(GET_FREE_PULLS, grant)->HasError());
    // The same request is sent again, so the switch is the only difference, and the count stays at
    // the 1 granted before.
    registry.CheatsEnabled = false;
    EXPECT_TRUE(Send(GET_FREE_PULLS, grant)->HasError());
    EXPECT_EQ(record->FreePulls, 1);
}

TEST_F(YardFeature, ARefusalIsLoggedUnderTheOperationThatAskedAndChangesNothing) {
    // The capture has to exist before the calls, since the expected list holds their three errors
    // in calling order.
    const Diagnostics::Capture log;
    api->UnlockPayed(0, 3).Result();
    api->UnlockFree(1, 3).Result();
    api->FinishTransaction(1, {{1, 1}}).Result();
    EXPECT_EQ(api->PayedPulls(), 0);
    EXPECT_TRUE(api->ChosenDefinitions().empty());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"UpgradeyardApi::UnlockPayed: " + std::string(INVALID_TRIES),
                                        "UpgradeyardApi::UnlockFree: " + std::string(NOT_ENOUGH_FREE_PULLS),
                                        "UpgradeyardApi::FinishTransaction: " + std::string(INVALID_PICK)}));
}

TEST_F(YardFeature, ReshufflesClimbTheGemLadderAndShareOneAllowanceWithAdvertisements) {
    Give(Gold, 1000);
    Give(Gems, 100);
    Give(AdToken, 5);
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    api->UnlockPayed(1, 3).Result();
    api->ReRoll(3).Result();
    EXPECT_EQ(record->Reshuffles, 0);
    EXPECT_EQ(Send(REROLL, Make<GetRollsRequest>())->Error, OUT_OF_REROLLS) << "None before the first pick";
    api->FinishTransaction(1, {{record->ChosenBonuses.front(), 1}}).Result();

    api->UnlockPayed(1, 3).Result();
    api->ReRoll(3).Result();
    // The advertisement goes between two gem rerolls on purpose: had it counted as a step of the
    // ladder, the next one would cost 30 and leave 60 Gems.
    api->AdReRoll(3).Result();
    api->ReRoll(3).Result();
    EXPECT_EQ(Balance(Gems), 70) << "10, then 20: the advertisement does not move the gem ladder";
    EXPECT_EQ(Balance(AdToken), 4);
    EXPECT_EQ(InWallet(Gems), 70);
    EXPECT_EQ(InWallet(AdToken), 4);
    EXPECT_EQ(api->ReshufflesLeft(), 0);
    EXPECT_EQ(record->ChosenBonuses.size(), 3u);
    EXPECT_EQ(Send(REROLL, Make<GetRollsRequest>())->Error, OUT_OF_REROLLS);
    EXPECT_EQ(Balance(Gems), 70);
}

TEST_F(YardFeature, TheDevelopmentActionSetsValuesWholeAndOnlyWithCheats) {
    Give(Gold, 1000);
    PullAndPick();
    const int64_t held = record->UpgradeValues.front().definition.DefinitionId;
    // Either 1 or 2, whichever the pull did not raise, so the second value goes to a bonus that
    // has no entry yet.
    const int64_t fresh = held == 1 ? 2 : 1;
    // 12 replaces the 0.5 earned by the pick rather than adding to it, and 140 shows that the
    // two-level limit of 1.0 does not bind values set this way.
    EXPECT_TRUE(api->CheatSetValues({{.definition = held, .value = 12}, {.definition = fresh, .value = 140}}).Result());
    EXPECT_FLOAT_EQ(api->UpgradeData().at(held).value, 12);
    EXPECT_EQ(api->UpgradeData().at(held).level, 1) << "The level stays as the pulls made it";
    EXPECT_FLOAT_EQ(api->UpgradeData().at(fresh).value, 140);
    EXPECT_EQ(api->UpgradeData().at(fresh).level, 0);

    const auto forged = Make<CheatSetUpgradeValuesRequest>();
    // The first value is acceptable and the second names an unknown bonus. The request must fail
    // as a whole, so the 12 may not become 50.
    forged->Values = {{.definition = held, .value = 50}, {.definition = 99, .value = 1}};
    EXPECT_EQ(Send(CHEAT_SET_VALUES, forged)->Error, INVALID_VALUE);
    forged->Values = {{.definition = held, .value = std::numeric_limits<float>::quiet_NaN()}};
    EXPECT_EQ(Send(CHEAT_SET_VALUES, forged)->Error, INVALID_VALUE);
    registry.CheatsEnabled = false;
    EXPECT_FALSE(api->CheatSetValues({{.definition = held, .value = 50}}).Result());
    EXPECT_FLOAT_EQ(api->UpgradeData().at(held).value, 12) << "Nothing refused reached the record";
    EXPECT_EQ(record->UpgradeValues.size(), 2u);
}

TEST_F(YardFeature, AFullBonusLeavesThePool) {
    Give(Gold, 10000);
    // Eight picks fill four bonuses of two levels whatever order the draws take, provided that
    // full ones are no longer offered.
    for (int pull = 0; pull < 8; ++pull) PullAndPick();
    for (const auto& value : record->UpgradeValues) EXPECT_EQ(value.level, 2);
    EXPECT_EQ(record->UpgradeValues.size(), 4u);
    api->UnlockPayed(1, 3).Result();
    EXPECT_TRUE(record->ChosenBonuses.empty()) << "Every bonus is full";
    EXPECT_EQ(api->ReshuffleChanceIncrease(), 0);
}

}  // namespace

}  // namespace Tarnwick
