/*
 * Drives the store with 10000 seeded random steps and checks after each that no balance is below
 * zero, that the client's wallet matches the server's gems and that the limited item was sold at
 * most once. Purchases go through the client or as raw requests to the server, and the raw ones
 * are followed by a reload so that the client catches up. At the end the tables are written out
 * and read back, and a newly loaded client is compared item by item with the last one in use.
 */
#include "game_logic/store/StoreTest.h"
#include "runtime/Random.h"

namespace Tarnwick {

namespace {

using namespace StoreServiceConstants;

/// Every kind of store item under a long run of valid, repeated and absurd requests, with the clock moving forward
/// across days and weeks and now and then set back.
class StoreSoak : public StoreTest {
protected:
    // Items 5 and 6 have no gem price, but 6 is sold for real money. Item 3 can be sold once
    // within three days (60 * 24 * 3 minutes), and item 8 has no limit and keeps its rolled
    // reward.
    StoreSoak() {
        registry.CheatsEnabled = false;
        AddItem(1, 15, Rule(TimeLimitMode::Daily, 1));
        AddItem(2, 10, Rule(TimeLimitMode::Repeatable, 2, 90));
        AddItem(3, 25, Rule(TimeLimitMode::Limited, 1, 60 * 24 * 3));
        AddItem(4, 5, Rule(TimeLimitMode::None, 2));
        AddItem(5, 0, Rule(TimeLimitMode::Daily, 1));
        AddItem(6, 0, Rule(TimeLimitMode::Daily, 1), true);
        AddItem(7, 40);
        AddItem(8, 20, Rule(TimeLimitMode::None, 0, 0, true));
        Give(Gems, 300);
    }

    // Items without a gem price count as 0, so a granted real-money purchase must leave the gems
    // as they were.
    int32_t Price(int64_t item) const {
        const auto& price = tables.Content->Find<StoreItemDefinition>(item)->InGamePrice;
        return price.empty() ? 0 : price[0]->Amount;
    }
};

TEST_F(StoreSoak, TenThousandMixedRequestsNeverPayTwiceNorLeaveTheCacheBehind) {
    auto store = StartClient();
    // The fixed seed repeats the same choices on every run, so a failing step can be found again
    // by its traced number.
    Random random(20261228);
    // 1, 3 and 8 are also definition ids, so some of these requests name an existing item.
    const int64_t absurd[] = {0, -1, 1, 3, 8, 99, INT64_MAX, INT64_MIN};
    const auto any = [&] { return absurd[random.Next(static_cast<int32_t>(std::size(absurd)))]; };
    int limitedBought = 0;

    for (int step = 0; step < 10000; ++step) {
        SCOPED_TRACE(step);
        const int32_t action = random.Next(12);
        SCOPED_TRACE(action);
        const int32_t gems = Balance(Gems);
        const int32_t gold = Balance(Gold);
        switch (action) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const int64_t item = random.Next(1, 9);
                const auto bought = Buy(store, item);
                if (bought.Outcome == Outcome::Valid) {
                    ASSERT_EQ(Balance(Gems), gems - Price(item)) << "Paid once";
                    ASSERT_GT(Balance(Gold), gold) << "Granted";
                    if (item == 3) ++limitedBought;
                } else {
                    ASSERT_EQ(Balance(Gems), gems) << bought.Result->Error;
                    ASSERT_EQ(Balance(Gold), gold);
                }
                break;
            }
            case 4: {
                const auto request = Make<PurchaseInGameRequest>();
                request->StoreItemId = any();
                request->StoreItemDefinitionId = random.Next(2) == 0 ? any() : random.Next(1, 9);
                const auto answer = Send(PURCHASE_IN_GAME, request);
                if (answer->HasError()) {
                    ASSERT_EQ(Balance(Gems), gems);
                    ASSERT_EQ(Balance(Gold), gold);
                } else if (request->StoreItemDefinitionId == 3) {
                    // A raw request can win the limited item too; left uncounted, a second sale
                    // through the client would pass unseen.
                    ++limitedBought;
                }
                // Send goes past the client, so without these loads a granted purchase would leave
                // the wallet behind the server and fail the check after the switch.
                wallet->Load().Result();
                store->Load().Result();
                break;
            }
            case 5: {
                const auto request = Make<PurchaseInAppRequest>();
                request->StoreItemId = any();
                request->StoreItemDefinitionId = any();
                ASSERT_TRUE(Send(PURCHASE_IN_APP, request)->HasError() || request->StoreItemDefinitionId == 6);
                wallet->Load().Result();
                store->Load().Result();
                break;
            }
            case 6:
                ASSERT_TRUE(store->CheatAdvanceStoreTime(random.Next(3), any() > 0 ? 1 : -1, 0, 0).Result()->HasError())
                    << "Cheats are off";
                break;
            case 7: store = StartClient(); break;
            case 8:
                // The dearest item costs 40, so topping up below 100 keeps gem purchases possible
                // throughout the run. Give changes the server's balance, hence the load.
                if (Balance(Gems) < 100) {
                    Give(Gems, 200);
                    wallet->Load().Result();
                }
                break;
            case 9: time->Set(time->DateTime().AddMinutes(random.Next(1, 240))); break;
            case 10: time->Set(time->DateTime().AddDays(random.Next(0, 8))); break;
            default: time->Set(time->DateTime().AddHours(-random.Next(1, 30))); break;
        }
        for (const int64_t currency : {Gold, Gems}) ASSERT_GE(Balance(currency), 0) << currency;
        ASSERT_EQ(InWallet(Gems), Balance(Gems)) << "The wallet follows the server";
        ASSERT_LE(limitedBought, 1) << "A limited item of one is sold once";
    }

    EXPECT_EQ(limitedBought, 1) << "The run reached the limited item";
    // A new client of a restarted server sees what the old client holds.
    Restart();
    const auto fresh = StartClient();
    ASSERT_EQ(fresh->GetAllStoreItemModels().size(), store->GetAllStoreItemModels().size());
    for (const auto& [id, model] : fresh->GetAllStoreItemModels()) {
        const auto cached = store->GetStoreItemModel(id);
        ASSERT_TRUE(cached) << id;
        const auto& loaded = model->Item()->Availability;
        const auto& kept = cached->Item()->Availability;
        ASSERT_EQ(loaded.has_value(), kept.has_value()) << id;
        // An item with no availability on either side has nothing more to compare.
        if (!loaded) continue;
        EXPECT_EQ(loaded->RemainingCount, kept->RemainingCount) << id;
        EXPECT_EQ(loaded->LastPurchaseTime, kept->LastPurchaseTime) << id;
        EXPECT_EQ(loaded->EndTime, kept->EndTime) << id;
        EXPECT_EQ(model->IsCurrentlyClaimed(), cached->IsCurrentlyClaimed()) << id;
    }
}

}  // namespace

}  // namespace Tarnwick
