/*
 * Checks the store feature by feature, from loading and buying to time limits, real-money payment,
 * cheats and restarts. Most tests fill the content tables first, then load a client, buy through
 * it and compare three places: the server's record, the server's balances and the client's cached
 * model. Where the client's own checks would get in the way, a request is sent straight to the
 * server instead. The clock is set by hand, so periods pass without waiting. The last two tests
 * need no server and try the item model and the purchase result on their own.
 */
#include "game_logic/shop/Module.h"
#include "game_logic/shop/client/PurchaseContextData.h"
#include "game_logic/store/StoreTest.h"

namespace Tarnwick {

namespace {

using namespace StoreServiceConstants;
using CurrencySharedConstants::NOT_ENOUGH_CURRENCY;
using Status = Platform::ProductPurchase::Status;

class StoreFeature : public StoreTest {};

TEST_F(StoreFeature, LoadMakesOneRecordForEachPersistentItemOnce) {
    tables.Add<StoreDefinition>(2, "Other")->StoreKey = "other";
    AddItem(1, 0);
    AddItem(2, 5, Rule(TimeLimitMode::Daily, 1));
    // Pushed before item 3 is added, so the other store lists 2 and then 3, while the main store
    // lists 1, 2 and 99. That order is what makes main[1] and other[0] the same definition below.
    tables.Content->Find<StoreDefinition>(2)->OrderedItems.push_back(2);   // The same definition in the other store.
    tables.Content->Find<StoreDefinition>(1)->OrderedItems.push_back(99);  // A definition that does not exist.
    AddItem(3, 0, {}, false, "Other");

    const auto store = StartClient();
    ASSERT_EQ(Table<StoreItem>().GetAll().size(), 1u) << "Only the daily item is stored";
    const auto daily = Record(2);
    EXPECT_GT(daily->Id, 0);
    EXPECT_EQ(daily->Availability->RemainingCount, 1);
    // A daily rule sets no end, which the record shows as the largest date.
    EXPECT_EQ(daily->Availability->EndTime, DateTime::MaxValue);

    const auto main = store->GetStoreContent("main");
    const auto other = store->GetStoreContent("other");
    ASSERT_EQ(main.size(), 2u) << "The missing definition is left out";
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(main[1], other[0]) << "One model for a definition in two stores";
    EXPECT_EQ(main[0]->Item()->Id, 0) << "An item without limits is never stored";
    EXPECT_TRUE(store->GetStoreContent("missing").empty());
    EXPECT_FALSE(store->GetStoreItemModel(99));

    EXPECT_FALSE(daily->RewardTable) << "The empty table of the answer is not stored";
    EXPECT_TRUE(main[1]->Item()->RewardTable);
    // The client is dropped at once; only the load's effect on the server's table matters here.
    StartClient();
    EXPECT_EQ(Table<StoreItem>().GetAll().size(), 1u) << "A second load makes no record";
    EXPECT_EQ(Record(2)->Id, daily->Id);
}

TEST_F(StoreFeature, InGamePurchasePaysGrantsAndCountsOnBothSides) {
    AddItem(1, 30, Rule(TimeLimitMode::None, 2));
    Give(Gems, 100);
    const auto store = StartClient();
    std::vector<int64_t> heard;
    // The handler only notes the id, and the list is compared at the end, so both a missing event
    // and a repeated one would fail the test.
    store->OnItemPurchased.Add(
        [&](const Ref<IStoreItemModel>& model, const Ref<Reward>& reward, const Ref<Object>& data) {
            heard.push_back(model->Definition()->Id);
            EXPECT_EQ(reward->Currencies.at(0)->Amount, 10);
            EXPECT_TRUE(As<PurchaseContextData>(data));
        });

    // Calls Purchase directly instead of the Buy helper, because only this way can context data be
    // handed in and looked for in the event.
    const auto bought = store->Purchase(store->GetStoreItemModel(1), Make<PurchaseContextData>()).Result();
    ASSERT_FALSE(bought.Result->HasError()) << bought.Result->Error;
    EXPECT_EQ(bought.Outcome, Outcome::Valid);
    EXPECT_EQ(Balance(Gems), 70);
    EXPECT_EQ(Balance(Gold), 10);
    EXPECT_EQ(InWallet(Gems), 70) << "The client takes the price once the server granted it";
    EXPECT_EQ(Record(1)->Availability->RemainingCount, 1);
    EXPECT_EQ(store->GetStoreItemModel(1)->Item()->Availability->RemainingCount, 1);
    EXPECT_EQ(heard, std::vector<int64_t>{1});
}

// The price is 30 and the player has 20 gems. The first attempt goes through the client, the rest
// straight to the server, and the closing checks show that none of them touched the balances, the
// record or the payer count.
TEST_F(StoreFeature, RefusedPurchasesChangeNothing) {
    AddItem(1, 30, Rule(TimeLimitMode::Daily, 1));
    AddItem(2, 0, {}, true);
    Give(Gems, 20);
    const auto store = StartClient();
    const int64_t record = Record(1)->Id;

    const auto poor = Buy(store, 1);
    EXPECT_EQ(poor.Outcome, Outcome::Invalid);
    EXPECT_EQ(poor.Result->Error, NOT_ENOUGH_CURRENCY);

    // Past the client's checks, as any client might send them.
    struct Case {
        int64_t itemId, definitionId;
        std::string error;
    };
    // Item 2 has no rule and so no record, which leaves item 1's record as the only one in the
    // table; record + 1 therefore names nothing. The id 0 is refused for item 1 because a limited
    // item must be bought through its record.
    for (const auto& [itemId, definitionId, error] : std::vector<Case>{
             {record, 1, NOT_ENOUGH_CURRENCY},
             {0, 2, "Store item 2 is IAP item."},
             {0, 77, "Store item definition 77 not found."},
             {0, 1, Format("Persistent store item 0 with definition 1 not found.")},
             {record + 1, 1, Format("Persistent store item {0} with definition 1 not found.", record + 1)},
         }) {
        const auto request = Make<PurchaseInGameRequest>();
        request->StoreItemId = itemId;
        request->StoreItemDefinitionId = definitionId;
        const auto answer = Send(PURCHASE_IN_GAME, request);
        EXPECT_EQ(answer->Error, error);
        EXPECT_EQ(answer->Outcome, Outcome::Invalid);
        EXPECT_FALSE(answer->Reward);
    }
    const auto inApp = Make<PurchaseInAppRequest>();
    inApp->StoreItemDefinitionId = 1;
    inApp->StoreItemId = record;
    EXPECT_EQ(Send(PURCHASE_IN_APP, inApp)->Error, "Store item 1 isn't IAP item.");

    EXPECT_EQ(Balance(Gems), 20);
    EXPECT_EQ(Balance(Gold), 0);
    EXPECT_EQ(Record(1)->Availability->RemainingCount, 1);
    // A record that was never bought holds the smallest date, so a refused purchase must leave
    // that value in place.
    EXPECT_EQ(Record(1)->Availability->LastPurchaseTime, DateTime::MinValue);
    EXPECT_EQ(payer->Purchases, 0);
}

TEST_F(StoreFeature, AnotherPlayersRecordIsNotFound) {
    // The item is free and the foreign record still has 3 left, so neither price nor count can be
    // the cause of the refusal; only the owner is wrong. The error is the same as for a record
    // that does not exist.
    AddItem(1, 0, Rule(TimeLimitMode::None, 3));
    const auto theirs = Make<StoreItem>();
    theirs->UserId = session->UserId + 1;
    theirs->DefinitionId = 1;
    theirs->Availability = StoreItemAvailability{.RemainingCount = 3};
    Table<StoreItem>().Add(theirs);
    const auto request = Make<PurchaseInGameRequest>();
    request->StoreItemId = theirs->Id;
    request->StoreItemDefinitionId = 1;
    EXPECT_EQ(Send(PURCHASE_IN_GAME, request)->Error,
              Format("Persistent store item {0} with definition 1 not found.", theirs->Id));
    EXPECT_EQ(theirs->Availability->RemainingCount, 3);
    EXPECT_EQ(Balance(Gold), 0);
}

/// Purchases at the minutes after 10:00 of the record's day; each step says whether it may be bought then, and what
/// the record counts after buying.
TEST_F(StoreFeature, AvailabilityFollowsEachModeThroughItsPeriods) {
    struct Step {
        int minute;
        bool available;
        int32_t countAfter;  // When bought.
    };
    struct Case {
        std::string name;
        AvailabilityDefinition rule;
        std::vector<Step> steps;
    };
    // For the repeatable item three purchases take the count from 3 to 0, minute 30 is refused,
    // and at minute 60 the count is refilled to 3 and the purchase leaves 2. For the daily item
    // minute 835 is 23:55 on the same day and refused, while minute 845 is 00:05 on the next day
    // and allowed. With mode None a count of 0 does not block a purchase. A repeatable rule
    // without a count allows one purchase per window, and a limited rule with 0 minutes has no
    // end.
    const std::vector<Case> cases = {
        {"repeatable",
         Rule(TimeLimitMode::Repeatable, 3, 60),
         {{0, true, 2}, {10, true, 1}, {20, true, 0}, {30, false, 0}, {60, true, 2}, {70, true, 1}}},
        {"repeatable without a count",
         Rule(TimeLimitMode::Repeatable, 0, 60),
         {{0, true, 0}, {59, false, 0}, {60, true, 0}}},
        {"daily", Rule(TimeLimitMode::Daily, 1), {{0, true, 0}, {835, false, 0}, {845, true, 0}, {850, false, 0}}},
        {"none", Rule(TimeLimitMode::None, 2), {{0, true, 1}, {1, true, 0}, {2, true, 0}}},
        {"limited", Rule(TimeLimitMode::Limited, 1, 60), {{30, true, 0}, {40, false, 0}, {70, false, 0}}},
        {"limited, never bought", Rule(TimeLimitMode::Limited, 1, 60), {{70, true, 0}}},
        {"limited without a count",
         Rule(TimeLimitMode::Limited, 0, 60),
         {{30, true, 0}, {59, true, 0}, {61, false, 0}}},
        {"limited for ever", Rule(TimeLimitMode::Limited, 0, 0), {{0, true, 0}, {100000, true, 0}}},
    };
    const DateTime start(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    int64_t id = 1;
    for (const auto& [name, rule, steps] : cases) {
        // The clock goes back to 10:00 before the record is made, because the case before has
        // moved it; the daily one, for example, leaves it 850 minutes on.
        time->Set(start);
        const auto definition = AddItem(id, 0, rule);
        // The record comes from the server's own factory and is added by hand, so no client has to
        // load for each case.
        const auto item = Cast<StoreItem>(registry.Get<IStoreItemFactory>().Create(*definition, session->UserId));
        Table<StoreItem>().Add(item);
        for (const auto& [minute, available, countAfter] : steps) {
            time->Set(start.AddMinutes(minute));
            const auto request = Make<PurchaseInGameRequest>();
            request->StoreItemId = item->Id;
            request->StoreItemDefinitionId = id;
            const auto answer = Send(PURCHASE_IN_GAME, request);
            EXPECT_EQ(!answer->HasError(), available) << name << " at minute " << minute << ": " << answer->Error;
            // The count is compared only after a granted purchase, so countAfter has no effect in
            // a refused step.
            if (available) EXPECT_EQ(item->Availability->RemainingCount, countAfter) << name << " at " << minute;
        }
        // A new id gives each case its own definition and record, so nothing bought in one case
        // counts in the next.
        ++id;
    }
}

TEST_F(StoreFeature, RepeatableWindowStartsWithTheFirstPurchaseAfterItRanOut) {
    const auto definition = AddItem(1, 0, Rule(TimeLimitMode::Repeatable, 3, 60));
    const DateTime start(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    time->Set(start);
    StartClient();
    const auto store = StartClient();
    for (int minute : {0, 10, 20}) {
        time->Set(start.AddMinutes(minute));
        ASSERT_FALSE(Buy(store, 1).Result->HasError());
    }
    // The time kept is that of the first purchase in the window, not the latest. Purchases at
    // minutes 10 and 20 leave it at 10:00, so the window ends at minute 60 and not at 80.
    EXPECT_EQ(Record(1)->Availability->LastPurchaseTime, start);
    EXPECT_TRUE(store->GetStoreItemModel(1)->IsCurrentlyClaimed());
    time->Set(start.AddMinutes(60));
    // The model was not reloaded after the clock moved, so it works out the claim from the current
    // time whenever it is asked.
    EXPECT_FALSE(store->GetStoreItemModel(1)->IsCurrentlyClaimed());
    ASSERT_FALSE(Buy(store, 1).Result->HasError());
    // The purchase at minute 60 opens a new window: the time moves to 11:00 and the count goes
    // from a refilled 3 to 2.
    EXPECT_EQ(Record(1)->Availability->LastPurchaseTime, start.AddMinutes(60));
    EXPECT_EQ(Record(1)->Availability->RemainingCount, 2);
}

TEST_F(StoreFeature, RealMoneyItemIsPaidByThePlatformAndGrantedByTheServer) {
    AddItem(1, 0, Rule(TimeLimitMode::Daily, 1), true);
    const auto store = StartClient();
    EXPECT_TRUE(store->AreProductsAvailable());
    // Loading the store hands the product ids of its real-money items to the platform, which must
    // know them before a price can be shown.
    EXPECT_EQ(payments->Products, std::vector<std::string>{"product1"});
    EXPECT_EQ(store->GetPriceText(*store->GetStoreItemModel(1)), "1,99 EUR");

    // A cancelled payment ends the purchase before anything is granted, and the daily count is
    // still unspent, as the next purchase succeeds.
    payments->Next = Status::Canceled;
    const auto canceled = Buy(store, 1);
    EXPECT_EQ(canceled.Outcome, Outcome::Invalid);
    EXPECT_EQ(canceled.Result->Error, "UserCancelled");
    EXPECT_EQ(Balance(Gold), 0);

    payments->Next = Status::Purchased;
    const auto bought = Buy(store, 1);
    ASSERT_EQ(bought.Outcome, Outcome::Valid) << bought.Result->Error;
    EXPECT_EQ(Balance(Gold), 10);
    EXPECT_EQ(payer->Purchases, 1);

    // The daily count is used up now, so the platform reports a purchase but the server refuses
    // the grant. This is the third question to the platform, after the cancelled and the granted
    // one.
    const auto again = Buy(store, 1);
    EXPECT_EQ(again.Result->Error, Format("Persistent store item {0} with definition 1 not available.", Record(1)->Id));
    EXPECT_EQ(Balance(Gold), 10);
    EXPECT_EQ(payments->Asked, 3) << "The platform is asked before the server";
}

TEST_F(StoreFeature, TheDesktopStandInSellsKnownProductsForNothing) {
    Platform::Services().Purchases = Platform::MakeFreeInAppPurchases();
    AddItem(1, 0, {}, true);
    // Made without StartClient, which would load at once and leave no chance to look at the store
    // before its products are known.
    const auto store = MakeStoreApi();
    EXPECT_FALSE(store->AreProductsAvailable()) << "Not before the store has loaded";
    store->Load().Result();
    EXPECT_TRUE(store->AreProductsAvailable());
    EXPECT_EQ(store->GetPriceText(*store->GetStoreItemModel(1)), "UI/Store/Free")
        << "The game's own word for no price, not the stand-in's English: by its id, as these tests load no texts";
    EXPECT_EQ(Buy(store, 1).Outcome, Outcome::Valid);
    EXPECT_EQ(Balance(Gold), 10);
    const auto unknown = Platform::Services().Purchases->Purchase("elsewhere").Result();
    EXPECT_EQ(unknown.Outcome, Status::Failed);
}

TEST_F(StoreFeature, KeptRollIsGrantedUnscaledOnEveryPurchase) {
    const auto definition = AddItem(1, 0, Rule(TimeLimitMode::None, 0, 0, true));
    const auto table = tables.Content->Find<RewardTableDefinition>(definition->RewardTable.DefinitionId);
    // The range is widened before the client starts, because the load makes the record and rolls
    // its reward. With the fixed 10 of AddItem a new roll on each purchase could not be told from
    // a kept one.
    table->RewardRowDefinitions[0]->Min = 5;
    table->RewardRowDefinitions[0]->Max = 500;
    const auto store = StartClient();
    const int32_t kept = Record(1)->RewardTable->Rewards.at(0)->Amount;
    // The rule has no count, so the same item can be bought three times in a row. The gold must
    // then be exactly three times the amount read from the record before the first purchase.
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(Buy(store, 1).Result->HasError());
    EXPECT_EQ(Balance(Gold), 3 * kept);
    EXPECT_EQ(Record(1)->RewardTable->Rewards.at(0)->Amount, kept);
}

TEST_F(StoreFeature, TimeShiftIsACheatThatReopensDailyItems) {
    AddItem(1, 0, Rule(TimeLimitMode::Daily, 1));
    AddItem(2, 0, Rule(TimeLimitMode::Daily, 1));
    const auto store = StartClient();
    // Only item 1 is bought, so the shift later meets one record with a real purchase time and one
    // that still holds the smallest date.
    ASSERT_FALSE(Buy(store, 1).Result->HasError());
    EXPECT_TRUE(store->GetStoreItemModel(1)->IsCurrentlyClaimed());

    // With cheats off the call must fail and the client must still show the item as claimed; the
    // flag is turned back on before the shift itself is tried.
    registry.CheatsEnabled = false;
    EXPECT_TRUE(store->CheatAdvanceStoreTime(1, 0, 0, 0).Result()->HasError());
    EXPECT_TRUE(store->GetStoreItemModel(1)->IsCurrentlyClaimed());
    registry.CheatsEnabled = true;

    EXPECT_TRUE(store->CheatAdvanceStoreTime(-1, 0, 0, 0).Result()->HasError()) << "Only forward";
    EXPECT_EQ(Record(1)->Availability->LastPurchaseTime, time->DateTime());

    // The clock stays where it is; the shift moves the record's last purchase 24 hours back, so
    // for the daily rule it falls on the day before. Both records are in the answer, even the one
    // that did not change.
    const auto shifted = store->CheatAdvanceStoreTime(0, 24, 0, 0).Result();
    ASSERT_FALSE(shifted->HasError()) << shifted->Error;
    EXPECT_EQ(shifted->UpdatedStoreItems.size(), 2u);
    EXPECT_EQ(Record(1)->Availability->LastPurchaseTime, time->DateTime().AddDays(-1));
    EXPECT_EQ(Record(2)->Availability->LastPurchaseTime, DateTime::MinValue) << "Never bought: left as it was";
    // No load comes in between, so the client has taken over the changed records from the answer.
    EXPECT_FALSE(store->GetStoreItemModel(1)->IsCurrentlyClaimed());
    EXPECT_FALSE(Buy(store, 1).Result->HasError());
}

TEST_F(StoreFeature, AnyFreeFindsOnlyAvailableItemsThatCostNothing) {
    AddItem(1, 10);
    AddItem(2, 0, {}, true);
    // Item 1 costs gems, and item 2 has no gem price but is sold for real money, so neither counts
    // as free.
    EXPECT_FALSE(Service().AnyFree(context));
    AddItem(3, 0, Rule(TimeLimitMode::Daily, 1));
    // No client has loaded yet, so the daily item has no record at this point and still has to be
    // found.
    EXPECT_TRUE(Service().AnyFree(context));
    const auto store = StartClient();
    ASSERT_FALSE(Buy(store, 3).Result->HasError());
    EXPECT_FALSE(Service().AnyFree(context));
}

TEST_F(StoreFeature, StateSurvivesARestartOfTheClient) {
    AddItem(1, 10, Rule(TimeLimitMode::Limited, 1, 60 * 24));
    Give(Gems, 10);
    // This client is thrown away after the purchase, so the next one can know of it only from the
    // server.
    ASSERT_FALSE(Buy(StartClient(), 1).Result->HasError());
    const auto store = StartClient();
    const auto model = store->GetStoreItemModel(1);
    EXPECT_TRUE(model->IsCurrentlyClaimed());
    EXPECT_FALSE(As<StoreItemModel>(model)->IsVisible());
    EXPECT_EQ(InWallet(Gems), 0);
    EXPECT_EQ(Buy(store, 1).Outcome, Outcome::Invalid);
}

TEST_F(StoreFeature, LoadErrorLeavesNoStore) {
    AddItem(1, 0);
    const auto store = StartClient();
    // Removing every store definition makes the next load fail. The store had loaded item 1
    // before, so the checks below show that a failed load also clears the earlier contents.
    tables.Content->Definitions.erase(VersionContentDefinition::GetDefinitionName<StoreDefinition>());
    EXPECT_THROW(store->Load().Result(), InvalidOperationException);
    EXPECT_FALSE(store->GetStoreItemModel(1));
    EXPECT_TRUE(store->GetStoreContent("main").empty());
}

// Runs without the server fixture, so it registers its own clock for the model to read.
TEST(StoreItemModelRules, ClaimedVisibleAndFree) {
    const auto time = Make<StaticTime>();
    CommonLocator::Register<ITime>(time);
    // One minute before midnight, so that 59 seconds later is still the same day and one minute
    // later is the next. The daily rule follows the calendar day and not 24 hours.
    const DateTime bought(2026, 5, 1, 23, 59, 0, DateTimeKind::Utc);
    struct Case {
        std::string name;
        AvailabilityDefinition rule;
        StoreItemAvailability availability;
        DateTime now;
        bool claimed, visible;
    };
    const StoreItemAvailability spent{.RemainingCount = 0, .EndTime = DateTime::MaxValue, .LastPurchaseTime = bought};
    const StoreItemAvailability left{.RemainingCount = 1, .EndTime = bought.AddHours(1), .LastPurchaseTime = bought};
    // Claimed and visible are separate answers. Rules without a count stay visible while claimed,
    // whereas a limited item with its count spent is hidden. The ended item has 1 left but its end
    // is one hour after the purchase, so two hours after it is hidden without being claimed.
    const std::vector<Case> cases = {
        {"daily, same day", Rule(TimeLimitMode::Daily, 1), spent, bought.AddSeconds(59), true, false},
        {"daily, next day", Rule(TimeLimitMode::Daily, 1), spent, bought.AddMinutes(1), false, false},
        {"daily without a count", Rule(TimeLimitMode::Daily, 0), spent, bought, true, true},
        {"repeatable, inside", Rule(TimeLimitMode::Repeatable, 0, 60), spent, bought.AddMinutes(59), true, true},
        {"repeatable, at the end", Rule(TimeLimitMode::Repeatable, 0, 60), spent, bought.AddMinutes(60), false, true},
        {"limited, spent", Rule(TimeLimitMode::Limited, 1, 60), spent, bought, true, false},
        {"limited, ended", Rule(TimeLimitMode::Limited, 1, 60), left, bought.AddHours(2), false, false},
        {"count left", Rule(TimeLimitMode::Daily, 2), left, bought, false, true},
    };
    for (const auto& [name, rule, availability, now, claimed, visible] : cases) {
        // Set before the model is asked, since its answers depend on the current time.
        time->Set(now);
        const auto definition = Make<StoreItemDefinition>();
        definition->AvailabilityDefinition = rule;
        const auto item = Make<StoreItem>();
        item->Availability = availability;
        const StoreItemModel model(item, definition);
        EXPECT_EQ(model.IsCurrentlyClaimed(), claimed) << name;
        EXPECT_EQ(model.IsVisible(), visible) << name;
    }

    const auto plain = Make<StoreItemDefinition>();
    const StoreItemModel unlimited(Make<StoreItem>(), plain);
    EXPECT_FALSE(unlimited.IsCurrentlyClaimed());
    EXPECT_TRUE(unlimited.IsVisible());
    EXPECT_TRUE(unlimited.IsFree());
    // The model shares this definition object, so the change reaches it without building a new
    // one.
    plain->InAppPurchaseDefinition = InAppPurchaseDefinition{"product"};
    EXPECT_FALSE(unlimited.IsFree()) << "A real-money product with no game price costs money";
}

TEST(StorePurchaseRecord, ErrorConstructorAndEquality) {
    // No fixture does the registration here, so the test registers the store types and the shop
    // types of the context data itself.
    RegisterStoreTypes();
    RegisterShopTypes();
    // Built from an error text, the purchase makes its own result, which carries the error but no
    // reward and no item update.
    const Purchase failed("no", nullptr, Outcome::Invalid);
    EXPECT_TRUE(failed.Result->HasError());
    EXPECT_EQ(failed.Result->Error, "no");
    EXPECT_FALSE(failed.Result->Reward);
    EXPECT_FALSE(failed.Result->StoreItemUpdate);

    const auto result = Make<PurchaseInGameResult>();
    const auto data = Make<PurchaseContextData>();
    // Both purchases hold the same result and data objects, so they must be equal and have equal
    // hashes; the third differs only in its outcome, which is enough to make it unequal.
    const Purchase a(result, data, Outcome::Valid);
    const Purchase b(result, data, Outcome::Valid);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_NE(a, Purchase(result, data, Outcome::Delayed));
    // A find result of 0 means the text begins with this part, while the line below only asks that
    // the outcome appears somewhere, written by name.
    EXPECT_EQ(a.ToString().find("Purchase { Result = "), 0u);
    EXPECT_NE(a.ToString().find(", Outcome = Valid }"), std::string::npos);
}

}  // namespace

}  // namespace Tarnwick
