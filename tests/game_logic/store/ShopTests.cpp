#include "game/notifications/NotificationManager.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/Module.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/store/StoreTest.h"
#include "platform/device/Preferences.h"
#include "runtime/Json.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "support/stage/BlankStageApi.h"

namespace Tarnwick {

namespace {

// Registered as a currency and also given to the manager as its key, so both must use the same id.
constexpr int64_t SilverKey = 4;

/// The stages that the player has won.
class WonStages final : public BlankStageApi {
public:
    // Answers from Won at the time of the call, so a test can finish stages after the shop has
    // started. A stage that is not won is null, not an incomplete stage, and each call makes a new
    // object.
    Ref<IStage> GetStageByDefinitionId(int64_t id) const override {
        if (!Won.contains(id)) return nullptr;
        const auto stage = Make<Stage>();
        stage->Completed = true;
        return stage;
    }

    std::set<int64_t> Won;
};

// Gives one answer for all requirements. A missing requirement holds whatever Holds says, so
// setting it to false affects only what carries a requirement.
struct Verdict final : IRequirementCheckerClient {
    bool Evaluate(const Ref<IRequirement>& requirement) override { return !requirement || Holds; }
    bool Holds = true;
};

// An advertisement item of 0 means none: it adds no id to the list of its block.
Ref<StoreItemElement> Element(int64_t item, int64_t adItem = 0) {
    const auto element = Make<StoreItemElement>();
    element->ItemDefinition = item;
    element->AltItemForAd = adItem;
    return element;
}

// Works only for blocks whose StoreItems accept plain elements. Blocks that keep their offers
// under Items, or need a special kind of element, are put together by hand in the tests.
template <class Block>
Ref<Block> WithItems(std::vector<int64_t> items) {
    const auto block = Make<Block>();
    for (const int64_t item : items) block->StoreItems.push_back(Element(item));
    return block;
}

/// The main store's items and five layouts: packs, equipment, value and recharge tabs, and the popup.
class ShopFeature : public StoreTest {
protected:
    ShopFeature() {
        RegisterShopTypes();
        tables.Add<CurrencyDefinition>(SilverKey, "SilverKey");
        // Ids run from 1 while the vector runs from 0, so layout 5 is layouts[4].
        for (int64_t id = 1; id <= 5; ++id) {
            const auto layout = tables.Add<StoreLayoutDefinition>(id, "layout" + std::to_string(id));
            layouts.push_back(layout);
        }
        // The first four are the tabs of the main store, in the order in which categories are
        // searched; the fifth belongs to the popup store.
        manager->packsStoreLayoutDefinitionId = 1;
        manager->equipmentStoreLayoutDefinitionId = 2;
        manager->valueStoreLayoutDefinitionId = 3;
        manager->rechargeStoreLayoutDefinitionId = 4;
        manager->popupStoreLayoutDefinitionId = 5;
        manager->silverKeyId = SilverKey;
        CommonLocator::Register<IRequirementCheckerClient>(verdict);
        CommonLocator::Register<IStageApi>(stages);
        CommonLocator::Register<ITime>(time);
    }

    // The layout is given by its id from 1, and at() throws for one that does not exist. The
    // category always sells from store 1.
    Ref<ShopLayoutCategory> AddCategory(int64_t layout, const std::string& name,
                                        std::vector<Ref<IShopLayoutElement>> blocks) {
        const auto category = layouts.at(layout - 1)->Categories.emplace_back(Make<ShopLayoutCategory>());
        category->CategoryName = name;
        category->Store = 1;
        category->Elements = std::move(blocks);
        return category;
    }

    // Called after the items and categories are added. The store client is registered before the
    // manager loads, and until this call the store member is null.
    void StartShop() {
        store = StartClient();
        CommonLocator::Register<IStoreApi>(store);
        manager->Load().Result();
    }

    // Keeps order and repeats, since an item offered by two blocks is expected twice.
    static std::vector<int64_t> Ids(const std::vector<Ref<StoreItemElement>>& elements) {
        std::vector<int64_t> ids;
        for (const auto& element : elements) ids.push_back(element->ItemDefinition.DefinitionId);
        return ids;
    }

    std::vector<Ref<StoreLayoutDefinition>> layouts;
    const Ref<ShopOffersManager> manager = Make<ShopOffersManager>();
    const Ref<Verdict> verdict = Make<Verdict>();
    const Ref<WonStages> stages = Make<WonStages>();
    Ref<IStoreApi> store;
};

TEST(StoreLayoutDefinitions, BlocksNameTheirClassAndListTheirItems) {
    RegisterStoreTypes();
    RegisterShopTypes();
    const auto road = WithItems<SequentialRoadCollectionBlock>({1, 2});
    // Only the first element gets an advertisement item. The second keeps 0, which is why the list
    // below ends with 7 and has no 0.
    road->StoreItems[0]->AltItemForAd = 7;
    EXPECT_EQ(road->GetStoreItemIds(), (StoreItemIds{1, 2, 7})) << "Items first, then the advertisement items";
    EXPECT_EQ(road->TimerMode(), ShopTimerMode::Periodic);
    EXPECT_TRUE(TimerItemBlock().GetStoreItemIds().empty());

    const auto extended = Make<ExtendedStoreItemElement>();
    extended->ItemDefinition = 1;
    extended->OptionalAd = StoreItemElementAd{};
    extended->OptionalAd->AdItem = Selection<IStoreItemDefinition>(5);
    extended->AltItems = StoreItemElementAltItems{};
    extended->AltItems->AltItems = {8, 9};
    extended->Sale = StoreItemElementSale{};
    extended->Sale->SaleValue = 30;
    // The order is the item itself, then the advertisement item, then the alternatives.
    EXPECT_EQ(extended->GetStoreItemIds(), (StoreItemIds{1, 5, 8, 9}));
    // The plain form has no optional parts: the advertisement item and the sale value move into
    // fields of the element, and a sale without a tag leaves the tag empty.
    const auto plain = StoreItemElementExtensions::ToStoreItemElement(*extended);
    EXPECT_EQ(plain->AltItemForAd.DefinitionId, 5);
    EXPECT_EQ(plain->OptionalSaleValue, 30);
    EXPECT_TRUE(plain->OptionalSaleTag.empty());

    const auto drops = Make<LargeLimitedDailyDropBlock>();
    drops->UnlockItem = Make<ExtendedStoreItemElement>();
    drops->DailyDrops = {3, 4};
    EXPECT_EQ(drops->GetStoreItemIds(), (StoreItemIds{0, 3, 4})) << "An empty unlock item counts as 0";

    const auto layout = Make<StoreLayoutDefinition>();
    layout->Categories.push_back(Make<ShopLayoutCategory>());
    layout->Categories[0]->Elements.push_back(Make<HugeItemBlock>());
    const std::string json = ToJson(layout);
    // The class is written under both names, $type and Kind; the JSON below has Kind alone and
    // must still give the right class.
    EXPECT_NE(json.find(R"({"$type":"HugeItemBlock","Kind":"HugeItemBlock")"), std::string::npos) << json;
    const auto read = FromJson<StoreLayoutDefinition>(
        R"({"Categories":[{"CategoryName":"a","Elements":[{"Kind":"SmallItemBlock","Items":[{"ItemDefinition":{"DefinitionId":4}}]}]}]})");
    const auto small = As<SmallItemBlock>(read->Categories.at(0)->Elements.at(0));
    ASSERT_TRUE(small) << "Older data name the class only under Kind";
    EXPECT_EQ(small->GetStoreItemIds(), StoreItemIds{4});
}

TEST(PeriodicTimerRules, IntervalsRunBothWaysFromTheStart) {
    const DateTime start(2026, 5, 1, 10, 0, 0);
    const PeriodicTimer timer(start, TimeSpan::FromHours(8));
    // With a start at 10:00 and 8 hours, 09:00 belongs to the interval that began at 02:00, an
    // hour before the next one.
    EXPECT_EQ(timer.CurrentIntervalStart(start.AddHours(-1)), start.AddHours(-8));
    EXPECT_EQ(timer.CalculateTimeUntilNextInterval(start.AddHours(-1)), TimeSpan::FromHours(1));
    // A boundary belongs to the interval it opens, so a full 8 hours remain there and not zero.
    EXPECT_EQ(timer.CalculateTimeUntilNextInterval(start.AddHours(8)), TimeSpan::FromHours(8));
    // 17 hours on is 03:00 the next day, one hour into the third interval, which began after 16
    // hours.
    EXPECT_EQ(timer.CurrentIntervalStart(start.AddHours(17)), start.AddHours(16));
}

TEST_F(ShopFeature, FiltersHideRealMoneyOnlyWithPaymentsDisabled) {
    AddItem(1, 10);
    // Item 2 is the one sold for real money, and 77 below is an id that no item has.
    AddItem(2, 0, {}, true);
    const auto mixed = Make<SmallItemBlock>();
    mixed->Items = {Element(1), Element(2)};
    const auto money = Make<SmallItemBlock>();
    money->Items = {Element(2)};
    const auto unknown = Make<SmallItemBlock>();
    unknown->Items = {Element(77)};
    AddCategory(1, "Packs", {money, unknown});
    StartShop();
    EXPECT_TRUE(As<ShopNoFilter>(manager->ShopFilter()));
    EXPECT_TRUE(manager->ShopFilter()->CanShowLayoutElement(*money));

    settings->DisablePayments = true;
    // The filter is chosen while loading, so the changed setting shows only after a second load.
    manager->Load().Result();
    // Belongs to this load. The load at the end of the test chooses a filter again, so it is asked
    // for anew there.
    auto& filter = *manager->ShopFilter();
    EXPECT_FALSE(filter.CanShowIAPMessage());
    // One item that can be bought with game money is enough to keep a block.
    EXPECT_TRUE(filter.CanShowLayoutElement(*mixed));
    EXPECT_FALSE(filter.CanShowLayoutElement(*money));
    EXPECT_FALSE(filter.CanShowLayoutElement(*unknown)) << "No id that resolves shows a block";
    EXPECT_TRUE(filter.CanShowElement(*Element(77))) << "An unknown item does not hide an element";
    EXPECT_FALSE(filter.CanShowElement(*Element(2)));
    // The layout holds only the real-money block and the unknown one; both are hidden, and so is
    // the layout.
    EXPECT_FALSE(filter.CanShowLayout(*layouts[0]));

    const auto extended = Make<ExtendedStoreItemElement>();
    extended->ItemDefinition = 1;
    extended->AltItems = StoreItemElementAltItems{};
    extended->AltItems->AltItems = {77, 2};
    // The main item costs game money and 77 is unknown, so it is the real-money alternative, 2,
    // that hides the element.
    EXPECT_FALSE(filter.CanShowElement(*extended));

    const auto drops = Make<LargeLimitedDailyDropBlock>();
    drops->TokenCurrency = SilverKey;
    drops->UnlockItem = Make<ExtendedStoreItemElement>();
    drops->UnlockItem->ItemDefinition = 1;
    drops->DailyItem = Make<ExtendedStoreItemElement>();
    drops->DailyItem->ItemDefinition = 1;
    drops->DailyDrops = {2};
    EXPECT_TRUE(filter.CanShowLayoutElement(*drops)) << "Without tokens, the unlock item decides";
    // No load follows: the filter looks at the wallet each time it is asked, so the first key
    // moves the decision from the unlock item to the drops.
    wallet->ProceedIncome(MakeTransaction(SilverKey, 1));
    EXPECT_FALSE(filter.CanShowLayoutElement(*drops)) << "With tokens, a real-money drop hides it at once";

    const Settings::Override free("developer.free_purchases", "true");
    // Payments are still disabled here, so it is the override alone that removes the filter.
    manager->Load().Result();
    EXPECT_TRUE(As<ShopNoFilter>(manager->ShopFilter())) << "A developer who asks for them sees every offer";
}

TEST_F(ShopFeature, FindsCategoriesInTabOrderAndTheirFirstBlock) {
    AddItem(1, 0);
    AddCategory(2, "Deals", {Make<SmallItemBlock>()});
    AddCategory(4, "Deals", {Make<MediumItemBlock>()});
    AddCategory(5, "Popup only", {});
    StartShop();
    // The main store lists its tabs in a fixed order and leaves the popup out.
    EXPECT_EQ(manager->GetStoreLayoutIds(StoreType::Main), (LayoutIds{1, 2, 3, 4}));
    EXPECT_EQ(manager->GetStoreLayoutIds(StoreType::Popup), LayoutIds{5});
    // A value outside the enumeration gives an empty list and no error.
    EXPECT_TRUE(manager->GetStoreLayoutIds(static_cast<StoreType>(7)).empty());

    Ref<ShopLayoutCategory> category;
    Ref<MediumItemBlock> medium;
    // The type of the last argument chooses which block is looked for, and a derived class counts
    // as a match.
    ASSERT_TRUE(manager->TryGetCategory("Deals", category, medium));
    EXPECT_EQ(category, layouts[1]->Categories[0]) << "The equipment tab comes before the recharge tab";
    EXPECT_TRUE(As<SmallItemBlock>(medium)) << "A small block is a medium block";
    Ref<TimerItemBlock> timer;
    // Success means that the category was found. A category without a block of the wanted type
    // still returns true and leaves the block null, so callers have to check it.
    EXPECT_TRUE(manager->TryGetCategory("Deals", category, timer));
    EXPECT_FALSE(timer);
    // This search covers the tabs of the main store only, while TryGetCategory also looks in the
    // popup.
    EXPECT_FALSE(manager->TryGetStoreCategory("Popup only", category, timer));
    EXPECT_TRUE(manager->TryGetCategory("Popup only", category, timer));
    Ref<IStoreLayoutDefinition> layout;
    EXPECT_TRUE(manager->TryGetLayoutCategory("Popup only", layout, category));
    EXPECT_EQ(layout, layouts[4]);
    EXPECT_TRUE(manager->IsCategoryAvailable("Popup only"));
    EXPECT_FALSE(manager->IsCategoryAvailable("Nowhere"));
}

TEST_F(ShopFeature, ActiveElementsFollowEachBlocksRule) {
    // Items 1 and 4 can be claimed once a day, so buying them changes what their blocks offer.
    AddItem(1, 0, Rule(TimeLimitMode::Daily, 1));
    AddItem(2, 10);
    AddItem(3, 10);
    AddItem(4, 0, Rule(TimeLimitMode::Daily, 1));
    const auto sequence = WithItems<LargeSequentialCollectionBlock>({1, 2});
    const auto upsell = Make<UpsellCollectionBlock>();
    upsell->StoreItems.push_back(Make<StretchableStoreItemElement>());
    upsell->StoreItems[0]->ItemDefinition = 3;
    upsell->BuyAllItem = Element(4);
    upsell->Hours = 24;
    const auto reference = Make<TimerItemBlock>();
    reference->Mode = ShopTimerMode::Reference;
    const auto huge = Make<HugeItemBlock>();
    huge->Item = Element(2);
    AddCategory(1, "All", {sequence, upsell, reference, huge});
    StartShop();

    // Offers come in block order: 1 and 2 from the sequence, 3 and 4 from the upsell, none from
    // the reference timer, and 2 again from the huge block.
    EXPECT_EQ(Ids(manager->GetActiveElements(*layouts[0])), (std::vector<int64_t>{1, 2, 3, 4, 2}));
    ASSERT_FALSE(Buy(store, 1).Result->HasError());
    time->Set(time->DateTime().AddSeconds(1));
    ASSERT_FALSE(Buy(store, 4).Result->HasError());
    // The first 2 is what remains of the sequence and the second is the huge block's. Item 3 was
    // not bought, yet it goes along with 4.
    EXPECT_EQ(Ids(manager->GetActiveElements(*layouts[0])), (std::vector<int64_t>{2, 2}))
        << "A claimed item leaves the sequence; any claimed offer closes the upsell";

    verdict->Holds = false;
    // The verdict alone would hide nothing, because a category without a requirement passes. Both
    // are read when the elements are asked for, with no load between.
    layouts[0]->Categories[0]->DisplayRequirement = Make<IRequirement>();
    EXPECT_TRUE(manager->GetActiveElements(*layouts[0]).empty());
}

TEST_F(ShopFeature, NotificationDotForFreeItemsKeysAndNothingElse) {
    AddItem(1, 0, Rule(TimeLimitMode::Daily, 1));
    // Costs nothing but one silver key, so its dot depends on the wallet.
    AddItem(2, 0)->InGamePrice.push_back(MakeTransaction(SilverKey, 1));
    AddItem(3, 10);
    StartShop();
    EXPECT_TRUE(manager->IsNotificationActive(*Element(1)));
    EXPECT_FALSE(manager->IsNotificationActive(*Element(2))) << "No key yet";
    wallet->ProceedIncome(MakeTransaction(SilverKey, 1));
    EXPECT_TRUE(manager->IsNotificationActive(*Element(2)));
    EXPECT_FALSE(manager->IsNotificationActive(*Element(3)));
    // An id without an item gives no dot and no error.
    EXPECT_FALSE(manager->IsNotificationActive(*Element(99)));
    ASSERT_FALSE(Buy(store, 1).Result->HasError());
    EXPECT_FALSE(manager->IsNotificationActive(*Element(1))) << "Claimed";
}

TEST_F(ShopFeature, OfferRoadRunsInOrderAndOpensAgainEachPeriod) {
    for (int64_t id = 1; id <= 4; ++id) AddItem(id, 0, Rule(TimeLimitMode::None, 0));
    const auto block = WithItems<SequentialRoadCollectionBlock>({1, 2, 3, 4});
    block->Hours = 24;
    // Counting 24 hours from midnight puts each change of period at midnight UTC.
    block->Start = DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    AddCategory(5, "Offer Road", {block});
    StartShop();
    const auto road = manager->GetSequentialRoadData("Offer Road", manager->GetPopupStoreLayoutIds());
    ASSERT_TRUE(road);
    // Asking twice gives the same object, so its state is kept between calls until the next load.
    EXPECT_EQ(road, manager->GetSequentialRoadData("Offer Road", manager->GetPopupStoreLayoutIds()));
    EXPECT_EQ(road->GetCurrent(), store->GetStoreItemModel(1));

    time->Set(time->DateTime().AddSeconds(1));
    // Buys the third offer directly, past the first two. After the load the queue is 3 and 4: the
    // claimed one stays at its head and 4 is current.
    ASSERT_FALSE(Buy(store, 3).Result->HasError());
    manager->Load().Result();
    const auto pruned = manager->GetSequentialRoadData("Offer Road", manager->GetPopupStoreLayoutIds());
    EXPECT_NE(pruned, road) << "A load drops the kept states";
    ASSERT_EQ(pruned->ItemQueue.size(), 2u) << "The offers before a claimed one are dropped";
    EXPECT_TRUE(pruned->IsClaimed(store->GetStoreItemModel(3)));
    EXPECT_TRUE(pruned->IsCurrent(store->GetStoreItemModel(4)));
    EXPECT_EQ(Ids(manager->GetActiveElements(*layouts[4])), std::vector<int64_t>{4});

    // Exactly on a boundary, which already counts as the new period. The same object is asked
    // without a load, so the claim is judged against the clock at each call.
    time->Set(DateTime(2026, 5, 2, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(pruned->IsClaimed(store->GetStoreItemModel(3))) << "A new period";
}

TEST_F(ShopFeature, ChapterPacksOfFinishedChaptersOpenOnTheLatest) {
    for (int64_t chapter = 1; chapter <= 3; ++chapter) {
        const auto definition = tables.Add<ChapterDefinition>(chapter);
        definition->ChapterOrder = static_cast<int32_t>(chapter);
        // Each chapter has a single stage, 10, 20 or 30, so winning that stage finishes the
        // chapter.
        definition->StageDefinitions = {Selection<IStageDefinition>(chapter * 10)};
        tables.Add<StageDefinition>(chapter * 10);
        AddItem(chapter, 0, Rule(TimeLimitMode::None, 1), true);
    }
    const auto block = Make<SequentialChaptersCollectionBlock>();
    // Added from the last chapter to the first, so the ascending results below show that packs
    // follow the chapter order and not their place in the block.
    for (int64_t chapter = 3; chapter >= 1; --chapter) {
        const auto element = block->StoreItems.emplace_back(Make<ChapterStoreItemElement>());
        element->ItemDefinition = chapter;
        element->ChapterDefinitionId = chapter;
    }
    AddCategory(1, "Chapter Packs", {block});
    StartShop();
    EXPECT_TRUE(manager->GetActiveElements(*layouts[0]).empty()) << "No chapter finished";

    stages->Won = {10, 20};
    // Chapter 3 is not finished, so its pack stays out. The won stages are read on each call,
    // without another load.
    EXPECT_EQ(Ids(manager->GetActiveElements(*layouts[0])), (std::vector<int64_t>{1, 2}));
    ChapterPackData::ChapterPairs pairs;
    // All three packs go in, also the one that is not open yet; the constructor has to sort out
    // which can be reached.
    for (const auto& element : block->StoreItems)
        pairs.emplace_back(element, store->GetStoreItemModel(element->ItemDefinition));
    ChapterPackData packs(pairs);
    // Packs 1 and 2 are open at indexes 0 and 1, and the latest is shown first. A move past the
    // last open pack changes nothing, and one step back reaches the pack of chapter 1.
    EXPECT_EQ(packs.CurrentIndex, 1);
    EXPECT_FALSE(packs.CanMove(1));
    packs.Move(5);
    EXPECT_EQ(packs.CurrentIndex, 1);
    packs.Move(-1);
    EXPECT_TRUE(packs.IsCurrent(store->GetStoreItemModel(1)));
}

TEST_F(ShopFeature, StarterPackStartsWithItsReferenceAndExpires) {
    AddItem(1, 0, Rule(TimeLimitMode::None, 1));  // The reference, bought to start the pack.
    AddItem(2, 10, Rule(TimeLimitMode::Limited, 1, 60 * 24 * 7));
    const auto block = WithItems<LimitedPurchaseTimeItemBlock>({2});
    block->TimerItemReference = 1;
    block->ClaimableDurationHours = 24;
    AddCategory(5, "Starter Pack", {block});
    Give(Gems, 10);
    StartShop();
    const auto pack = manager->GetLimitedPurchaseTimeData("Starter Pack", manager->GetPopupStoreLayoutIds());
    ASSERT_TRUE(pack);
    // Without a start there is no time window, so the pack can be neither bought nor shown as
    // running.
    EXPECT_FALSE(pack->IsInitialized());
    EXPECT_FALSE(pack->IsClaimable());
    // Starting the timer claims the reference item, and the time of that claim is the start from
    // which the 24 hours run.
    EXPECT_TRUE(pack->TryInitializeTimer().Result());
    const DateTime started = time->DateTime();
    EXPECT_TRUE(pack->IsClaimable());
    EXPECT_EQ(Ids(manager->GetActiveElements(*layouts[4])), std::vector<int64_t>{2});
    EXPECT_EQ(pack->CreateTimerSettings().OptionalStart(), started);

    time->Set(started.AddHours(24));
    // The end is inclusive: the pack expires only once more than 24 hours have passed, here by one
    // millisecond, and the layout then offers nothing.
    EXPECT_FALSE(pack->IsItemExpired()) << "Exactly at the end";
    time->Set(started.AddHours(24).AddMilliseconds(1));
    EXPECT_TRUE(pack->IsItemExpired());
    EXPECT_TRUE(manager->GetActiveElements(*layouts[4]).empty());
}

TEST_F(ShopFeature, HomeBadgesLightForFreeItemsAndTabsWithSomethingToTake) {
    AddItem(1, 0, Rule(TimeLimitMode::Daily, 1));
    AddItem(2, 10);
    const auto gems = Make<SmallItemBlock>();
    gems->Items = {Element(2)};
    const auto free = Make<SmallItemBlock>();
    free->Items = {Element(1)};
    AddCategory(2, "Gems", {gems});
    AddCategory(4, "Daily", {free});
    StartShop();
    // The notification manager reaches the shop through the locator, so the shop is registered
    // before the badges are asked.
    CommonLocator::Register<IShopOffersManager>(Ref<IShopOffersManager>(manager));
    const auto badges = Make<NotificationManager>();
    EXPECT_TRUE(badges->CheckShopForFreeStuff());
    // Tabs are named by layout id: 4 holds the free item, while 2 has only an offer that costs 10
    // and so lights nothing.
    EXPECT_TRUE(badges->CheckShopTab(4));
    EXPECT_FALSE(badges->CheckShopTab(2));
    ASSERT_FALSE(Buy(store, 1).Result->HasError());
    EXPECT_FALSE(badges->CheckShopForFreeStuff()) << "Claimed for today";
    EXPECT_FALSE(badges->CheckShopTab(4));
    // The daily limit opens again with the date, and the badge follows without a load.
    time->Set(time->DateTime().AddDays(1));
    EXPECT_TRUE(badges->CheckShopTab(4)) << "A new day";
    // A missing category counts as nothing to claim, not as an error.
    EXPECT_FALSE(badges->CheckOfferRoadClaimable()) << "This shop has no road";
}

// Adds three free daily offers that rotate every 6 hours. The rotation reads the static Clock and
// the preferences, so the constructor sets both to a known state before a manager starts.
class OfferPool : public ShopFeature {
protected:
    OfferPool() {
        Preferences::DeleteAll();
        // With a zero offset local time equals UTC, so the expected hours do not depend on the
        // machine.
        DateTime::OverrideLocalOffset(TimeSpan::Zero);
        Clock::SetUtcNow(DateTime(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc));
        for (int64_t id = 1; id <= 3; ++id) AddItem(id, 0, Rule(TimeLimitMode::Daily, 1));
        pool = WithItems<LargeTimerDrivenCollectionBlock>({1, 2, 3});
        pool->Hours = 6;
        AddCategory(3, "Limited Offers", {pool});
        StartShop();
    }
    // The offset is static, so it is handed back for the tests that follow.
    ~OfferPool() override { DateTime::OverrideLocalOffset(std::nullopt); }

    // Stands for a new run of the game: the manager starts with no memory, and only the
    // preferences carry over. Its layout and category are set first, because StartTracking needs
    // them.
    Ref<ShopOfferPoolManager> NewManager() const {
        const auto manager = Make<ShopOfferPoolManager>();
        manager->storeLayoutDefinition = 3;
        manager->limitedOffersCategory = "Limited Offers";
        manager->StartTracking();
        return manager;
    }

    // The same object as in the layout, so emptying it in a test changes what the managers see.
    Ref<LargeTimerDrivenCollectionBlock> pool;
};

TEST_F(OfferPool, RotationIsKeptAcrossRunsAndCatchesUp) {
    const DateTime start = DateTime::Now();
    auto rotation = NewManager();
    ASSERT_TRUE(rotation->IsTracking());
    EXPECT_EQ(rotation->CurrentOfferIndex(), 0);
    // Starting at 10:00 with 6 hours, the first change is due at 16:00.
    EXPECT_EQ(rotation->TimeOfNextChange().Ticks(), start.AddHours(6).Ticks());
    EXPECT_TRUE(Preferences::Has(ShopOfferPoolManager::SHOP_SEQUENTIAL_TIMERMARK));

    Clock::SetUtcNow(DateTime::UtcNow().AddHours(5));
    rotation = NewManager();
    rotation->Tick();
    // It is now 15:00, before the kept mark. Had the new manager begun a period of its own, the
    // next change would have moved to 21:00.
    EXPECT_EQ(rotation->CurrentOfferIndex(), 0) << "The kept mark is read back";

    Clock::SetUtcNow(DateTime::UtcNow().AddHours(8));  // 23:00.
    rotation = NewManager();
    rotation->Tick();
    // The changes at 16:00 and 22:00 were both missed, and one tick makes up for them: index 0
    // becomes 2, and the next change is 18 hours after the start, at 04:00.
    EXPECT_EQ(rotation->CurrentOfferIndex(), 2) << "Two periods passed";
    EXPECT_EQ(rotation->TimeOfNextChange().Ticks(), start.AddHours(18).Ticks());

    Clock::SetUtcNow(DateTime::UtcNow().AddDays(-1));
    rotation->Tick();
    EXPECT_EQ(rotation->CurrentOfferIndex(), 2) << "A clock set back keeps the offer";

    // A mark that cannot be parsed and a negative index must not break the start; the rotation
    // begins again at the first offer.
    Preferences::SetString(ShopOfferPoolManager::SHOP_SEQUENTIAL_TIMERMARK, "not a date");
    Preferences::SetInt(ShopOfferPoolManager::SHOP_SEQUENTIAL_TIMER_INDEX, -4);
    rotation = NewManager();
    EXPECT_EQ(rotation->CurrentOfferIndex(), 0);
}

TEST_F(OfferPool, AvailabilityOfTheCurrentOfferToleratesAnIndexOutOfRange) {
    // The mark lies an hour ahead, so no change is due and the kept index of 5 is read back as it
    // stands.
    Preferences::SetString(ShopOfferPoolManager::SHOP_SEQUENTIAL_TIMERMARK, DateTime::Now().AddHours(1).ToString());
    Preferences::SetInt(ShopOfferPoolManager::SHOP_SEQUENTIAL_TIMER_INDEX, 5);
    const auto rotation = NewManager();
    EXPECT_EQ(rotation->CurrentOfferIndex(), 5);
    EXPECT_TRUE(rotation->IsOfferAvailable()) << "Offer 5 of 3 is the third";
    // Item 3 is the third offer, so claiming it makes the current one unavailable and confirms
    // which offer index 5 stands for.
    ASSERT_FALSE(Buy(store, 3).Result->HasError());
    EXPECT_FALSE(rotation->IsOfferAvailable());
    // With no offers left there is nothing for the index to select, and the answer must be false
    // without reading the empty list.
    pool->StoreItems.clear();
    EXPECT_FALSE(rotation->IsOfferAvailable()) << "No offers";
    EXPECT_FALSE(Make<ShopOfferPoolManager>()->IsOfferAvailable()) << "Not tracking";
}

}  // namespace

}  // namespace Tarnwick
