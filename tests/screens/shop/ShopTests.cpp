/*
 * Exercises the shop from single cards and layout blocks up to the full screen and its popup, on
 * an in-memory wallet, reward service and store. A test adds items and layouts to the test tables,
 * loads the offers manager over a layout and opens a window, which builds its cards from them. A
 * purchase goes through the scripted store, which charges the same wallet that distributed rewards
 * are paid into, so amounts and the order of purchases can be compared. Layouts must be added
 * before they are loaded, and loaded before the window that shows them opens.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/notifications/Module.h"
#include "game/redirections/ShopRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/Module.h"
#include "game/widgets/ShopTimer.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/Module.h"
#include "game_logic/shop/client/CollectionOfferState.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "screens/main/UnlockOverlays.h"
#include "screens/shop/CollectionItemMods.h"
#include "screens/shop/ConfirmPurchasePanel.h"
#include "screens/shop/LayoutBuilder.h"
#include "screens/shop/ShopItemWidget.h"
#include "screens/shop/ShopPopupHeader.h"
#include "screens/shop/ShopPopupWindow.h"
#include "screens/shop/ShopState.h"
#include "services/texts/Languages.h"
#include "support/app_services/AppServices.h"
#include "support/currency/MemoryCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"
#include "ui/extension/Lockables.h"

namespace Tarnwick {
namespace {

// The ids that the fixture gives its currencies in the tables, used again in prices, rewards and
// wallet lookups. Token shares the gems' picture but is a currency of its own.
constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;
constexpr int64_t Token = 9;

/// Holds amounts, and checks a price as the real wallet does.
class ShopWallet final : public MemoryCurrencyApi {
public:
    ShopWallet() { checksPrices = true; }
};

/// Applies rewards to the wallet, in the order they come.
class RecordingRewards final : public IRewardApi {
public:
    explicit RecordingRewards(Ref<ShopWallet> wallet) : wallet(std::move(wallet)) {}
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    // Keeps the reward as well as paying it out, so a test can see both how many rewards came, in
    // which order, and what they added up to. The currencies are the one part of a reward that is
    // applied.
    void DistributeReward(const Ref<Reward>& reward) override {
        distributed.push_back(reward);
        for (const auto& currency : reward->Currencies) wallet->ProceedIncome(currency);
    }
    // A registered distributor is dropped, so rewards take effect through DistributeReward alone.
    void RegisterDistributor(std::function<void(const Ref<Reward>&)>) override {}

    std::vector<Ref<Reward>> distributed;
    Ref<ShopWallet> wallet;
};

/// The server's side of the store: each purchase takes the price, spends the item's limit and answers with the
/// reward that the test set; the daily drop's day is refused without a token, as the server refuses it.
class ScriptedStore final : public IStoreApi {
public:
    explicit ScriptedStore(Ref<ShopWallet> wallet) : wallet(std::move(wallet)) {}
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    // Indexing the map creates an empty list for an unknown key, so a store without items answers
    // with no content instead of failing.
    std::vector<Ref<IStoreItemModel>> GetStoreContent(const std::string& key) override { return stores[key]; }
    // The word struct is needed in the return type, because inside this class the name Purchase
    // means the method.
    Task<struct Purchase> Purchase(Ref<IStoreItemModel> model, Ref<Object> customData) override {
        const auto definition = model->Definition();
        // Noted before the token is checked, so a refused purchase appears in the list too.
        purchases.push_back(definition->Name);
        // Goes by the item's name, so an item must be called "Day" to be refused like this. The
        // refusal returns before any price is paid or any limit spent.
        if (definition->Name == "Day" && wallet->Amount(Token) < 1)
            co_return {"No token left", customData, Outcome::Invalid};
        for (const auto& cost : definition->InGamePrice) wallet->ProceedPayment(cost);
        // Stops at zero: an item sold once goes from 1 to 0, and a further purchase leaves it at 0
        // and still succeeds. The store does not refuse a sold-out item, so tests can count
        // purchases that should not have been made. The time comes from the registered clock,
        // which a test may replace.
        if (const auto item = model->Item(); item && item->Availability) {
            item->Availability->RemainingCount = std::max(0, item->Availability->RemainingCount - 1);
            item->Availability->LastPurchaseTime = CommonLocator::Get<ITime>()->DateTime();
        }
        const auto result = Make<PurchaseInGameResult>();
        // Rewards are set by item id. An item without an entry gets an empty reward and not null.
        const auto found = rewards.find(definition->Id);
        result->Reward = found == rewards.end() ? Make<Reward>() : found->second;
        co_return {result, customData, Outcome::Valid};
    }
    Ref<IStoreItemModel> GetStoreItemModel(int64_t id) const override {
        const auto* found = models.Find(id);
        return found ? *found : nullptr;
    }
    const StoreItemModels& GetAllStoreItemModels() const override { return models; }
    Task<Ref<AdvanceStoreTimeResult>> CheatAdvanceStoreTime(int32_t, int32_t, int32_t, int32_t) override {
        co_return nullptr;
    }
    bool AreProductsAvailable() const override { return true; }
    // Items sold for money carry the price text "Free", which is the label a test taps to buy one.
    // Other items get an empty text here, as their price is in game currency.
    std::string GetPriceText(const IStoreItemModel& model) const override {
        return model.Definition()->IsIAP() ? "Free" : "";
    }

    // Enters one model in two places, by id for lookups and under its store's key for the content
    // list. The remaining count starts at the definition's limit; without an availability
    // definition the item has no count, and Purchase skips that step.
    Ref<IStoreItemModel> Add(const Ref<StoreItemDefinition>& definition, const std::string& store) {
        const auto item = Make<StoreItem>();
        item->DefinitionId = definition->Id;
        if (definition->AvailabilityDefinition) {
            item->Availability = StoreItemAvailability{};
            item->Availability->RemainingCount = definition->AvailabilityDefinition->LimitedCount;
        }
        const Ref<IStoreItemModel> model = Make<StoreItemModel>(item, definition);
        models.Add(definition->Id, model);
        stores[store].push_back(model);
        return model;
    }

    std::vector<std::string> purchases;
    std::map<int64_t, Ref<Reward>> rewards;
    std::map<std::string, std::vector<Ref<IStoreItemModel>>> stores;
    StoreItemModels models;
    Ref<ShopWallet> wallet;
};

/// Keeps the names that it is asked to show.
class RecordingSwitcher final : public IDisplayableSwitcher {
public:
    std::vector<std::string> shown;

protected:
    // Completes at once and drops the second argument, so the code that asks for a window carries
    // on without one being built.
    Task<> SwitchTo(std::string name, Boxed) override {
        shown.push_back(std::move(name));
        return CompletedTask();
    }
};

// Takes pairs of currency id and amount, as in {{Gems, 300}, {Token, 7}}.
Ref<Reward> RewardOf(std::initializer_list<std::pair<int64_t, int32_t>> currencies) {
    const auto reward = Make<Reward>();
    for (const auto& [id, amount] : currencies) reward->AddCurrency(*MakeTransaction(id, amount));
    return reward;
}

// Other currencies count as zero, so a reward of 300 gems and 7 tokens gives 300.
int32_t GemsOf(const Reward& reward) {
    int32_t gems = 0;
    for (const auto& currency : reward.Currencies) gems += currency->DefinitionId() == Gems ? currency->Amount : 0;
    return gems;
}

// The constructor registers the types before the services, then fills the tables that the windows
// read. It loads no layout: that is left to LoadShop, after a test has added its own.
class Shop : public UiTest {
protected:
    Shop() {
        RegisterGameWidgets();
        RegisterGameNotifications();
        RegisterTypes<FeatureUnlockOverlay, SkillUnlockOverlay>();
        RegisterShopTypes();
        RegisterShopScreen();
        // The real clock. A test that has to move time registers a StaticTime in its place.
        CommonLocator::Register<ITime>(Make<SystemTime>());
        tables.Add<CurrencyDefinition>(Gold, "Gold")->Asset2DKey = "Coin";
        tables.Add<CurrencyDefinition>(Gems, "Gems")->Asset2DKey = "Gem";
        tables.Add<CurrencyDefinition>(Token, "gem_pass_internal")->Asset2DKey = "Gem";
        settings = tables.Add<GameSettingsDefinition>(1);
        settings->GoldCurrency = Gold;
        settings->GemsCurrency = Gems;
        // Registered under the interface while the fixture keeps the concrete reference, so the
        // tests reach into the very objects that the shop uses.
        CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(wallet));
        CommonLocator::Register<IRewardApi>(Ref<IRewardApi>(rewards));
        CommonLocator::Register<IStoreApi>(Ref<IStoreApi>(store));
        // The id 1 is what Layout writes into its category, and the key is the one that Item
        // passes to the store. All three must agree, or the category would find no items.
        tables.Add<StoreDefinition>(1, "Offers")->StoreKey = "offers";
        CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(tables.Content));
    }

    /// A store item of the offers' store, priced in gold or gems, or sold for money.
    Ref<IStoreItemModel> Item(int64_t id, std::string name, std::vector<Ref<CurrencyTransactionDefinition>> price,
                              bool realMoney = false) {
        const auto definition = tables.Add<StoreItemDefinition>(id, std::move(name));
        definition->InGamePrice = std::move(price);
        if (realMoney) definition->InAppPurchaseDefinition = InAppPurchaseDefinition{"product"};
        // Sold once, with no time limit. Tests that need a daily or a limited item change the mode
        // on this definition afterwards.
        definition->AvailabilityDefinition = AvailabilityDefinition{1, TimeLimitMode::None};
        // The reward table's id is the item's plus 1000, so item 30 has table 1030; a later test
        // relies on this to empty it. The scripted store does not read this table: what a purchase
        // pays out is set in its rewards map.
        const auto table = tables.Add<RewardTableDefinition>(id + 1000, definition->Name);
        const auto row = table->RewardRowDefinitions.emplace_back(Make<RewardRowDefinition>());
        row->Reference = RewardTypeReference::To(RewardType::Currency, Gold);
        // Equal bounds leave no range to draw from: the row is worth exactly 100 gold.
        row->Min = row->Max = 100;
        definition->RewardTable = table->Id;
        return store->Add(definition, "offers");
    }

    // Does not check that the item exists, which lets tests point an element at an id that nothing
    // was added under.
    static Ref<StoreItemElement> Element(int64_t id, std::string widget = "ShopOffer") {
        const auto element = Make<StoreItemElement>();
        element->ItemDefinition = id;
        element->ShopWidget = std::move(widget);
        return element;
    }

    /// One category of the offers' store holding the blocks.
    Ref<StoreLayoutDefinition> Layout(int64_t id, std::string category, std::vector<Ref<IShopLayoutElement>> blocks,
                                      Ref<ShopPopupProperties> properties = nullptr) {
        // Adds to the tables alone; the shop takes no notice until LoadShop names the layout. The
        // properties may stay null for a category that is not shown as a popup.
        const auto layout = tables.Add<StoreLayoutDefinition>(id);
        const auto entry = layout->Categories.emplace_back(Make<ShopLayoutCategory>());
        entry->CategoryName = std::move(category);
        entry->Store = 1;
        entry->Elements = std::move(blocks);
        entry->ShopPopupProperties = std::move(properties);
        return layout;
    }

    /// The shop's manager over the layouts, with the filter that the settings ask for.
    void LoadShop(int64_t popupLayout) {
        // Set before Load, which works from it. LoadShop may run again within a test: the next
        // call points the same manager at another layout, as the tests that go through two
        // languages or bring their own popup do.
        offers->popupStoreLayoutDefinitionId = popupLayout;
        offers->Load().Result();
        CommonLocator::Register<IShopOffersManager>(Ref<IShopOffersManager>(offers));
    }

    // Needs a ConfirmPurchasePanel added to the scene beforehand, which the tests do with
    // AddPanel.
    static Ref<ConfirmPurchasePanel> Panel() {
        return CommonLocator::Get<IPanelManager>()->GetPanel<ConfirmPurchasePanel>();
    }
    /// The panel's Buy, as a tap gives it.
    static void PressBuy() { Panel()->GetComponent<ConfirmPurchasePanelView>()->BuyButton->Click(); }

    /// The view parts that the shop and its popup share, taken from the popup's page, which is not shown.
    Ref<SharedShopViewComponent> ViewParts() {
        // The page hangs under an object of its own and not under the test's root, so searches
        // from the root do not meet these templates. Inactive objects are included, as the page is
        // not shown. Each call builds a new copy.
        const auto view = Assets::Instantiate("ShopPopupView", SceneObject::Create("Templates")->GetTransform());
        return view->FindInChildren<SharedShopViewComponent>(Inactive::Include);
    }

    AppServices services;
    TestTables tables{services.Languages};
    Ref<GameSettingsDefinition> settings;
    // Fields are initialised in the order they are declared: the tables need services above them,
    // and the rewards and the store need the wallet above them. Moving the wallet down would hand
    // them a null reference.
    Ref<ShopWallet> wallet = Make<ShopWallet>();
    Ref<RecordingRewards> rewards = Make<RecordingRewards>(wallet);
    Ref<ScriptedStore> store = Make<ScriptedStore>(wallet);
    Ref<ShopOffersManager> offers = Make<ShopOffersManager>();
};

// A destroyed object leaves its parent only at the frame's end: clearing must not take the parent's first child once
// for each block, which would leave the older blocks beside the new ones.
TEST_F(Shop, ClearingAParentOfSeveralBlocksLeavesOnlyTheNewBlocks) {
    Item(10, "First", {MakeTransaction(Gold, 5)});
    Item(11, "Second", {MakeTransaction(Gold, 7)});
    const auto first = Make<MediumItemBlock>();
    first->Items = {Element(10)};
    const auto second = Make<SmallItemBlock>();
    second->Items = {Element(11)};
    // Two blocks under one parent is the least that can show the fault described above, as
    // clearing the first child twice would leave the second one standing.
    const auto layout = Layout(5, "Offers", {first, second});
    const auto cache = Make<StoreItemCache>(store);
    // The cache takes in the layout's items before the builder, which is given the cache, places
    // any block.
    cache->Init(*layout);
    const auto builder = Make<LayoutBuilder>(cache, ViewParts(), Make<EventBuilder>(), nullptr);
    const auto parent = SceneObject::Create("Blocks", root->GetTransform())->GetTransform();
    const auto populate = [&] {
        // The blocks put their further work into this list, so both parts have to be awaited:
        // first the blocks in order, then the jobs that they left.
        const auto jobs = Make<PopulationJobs>();
        for (const auto& block : layout->Categories.front()->Elements)
            Await(builder->PopulateLayoutBlock(block, nullptr, parent, jobs));
        for (auto& job : jobs->Tasks) Await(std::move(job));
    };

    populate();
    // Ends a frame, so that objects marked for destruction are really gone before the children are
    // counted.
    Step();
    ASSERT_EQ(parent->GetChildCount(), 2);
    const auto oldWidgets = parent->GetSceneObject()->FindAllInChildren<ShopItemWidget>();
    ASSERT_EQ(oldWidgets.size(), 2u);
    // Counts transforms in the whole scene, inactive ones too, so that an object detached from the
    // parent or merely hidden still shows as left behind.
    const auto objects = [] { return SceneNode::FindAllAnywhere<Transform>(Inactive::Include).size(); };
    size_t afterFirst = 0;
    for (int refresh = 0; refresh < 50; ++refresh) {
        builder->Clear();
        populate();
        Step();
        // The base count is taken after the first refresh, so that only growth from one refresh to
        // the next is measured and not anything the first clearing brings about once.
        if (refresh == 0) afterFirst = objects();
    }
    EXPECT_EQ(objects(), afterFirst) << "Fifty refreshes leave nothing behind";
    EXPECT_EQ(parent->GetChildCount(), 2) << "Only the last population's blocks remain";
    EXPECT_EQ(parent->GetSceneObject()->FindAllInChildren<ShopItemWidget>(Inactive::Include).size(), 2u);
    // The vector still holds its references, yet a reference to a destroyed object tests as false.
    for (const auto& widget : oldWidgets) EXPECT_FALSE(widget) << "The old cards are gone";
}

// The unlock grants the tokens that its first day is bought with: its reward reaches the client before the joined
// purchase, and the whole of it is shown.
TEST_F(Shop, TheDailyDropsUnlockGrantsItsTokensBeforeItsFirstDayIsBought) {
    const auto unlock = Item(20, "Unlock", {});
    const auto day = Item(21, "Day", {});
    // Seven tokens come with the unlock. The store refuses "Day" without at least one, so the
    // second purchase succeeds only if this reward is in the wallet by then.
    store->rewards[20] = RewardOf({{Gems, 300}, {Token, 7}});
    store->rewards[21] = RewardOf({{Gems, 60}});
    const auto switcher = Make<RecordingSwitcher>();
    const auto handler = Make<ShopStateHandler>(switcher, ViewParts());

    // The last argument lists the purchases joined to the first, here the first day.
    Await(handler->BuyShopItem(BuyShopItemEvent(unlock, nullptr, 1, true, true, {day})));

    EXPECT_EQ(store->purchases, (std::vector<std::string>{"Unlock", "Day"}));
    ASSERT_EQ(rewards->distributed.size(), 2u) << "The unlock's reward, then the first day's";
    EXPECT_EQ(GemsOf(*rewards->distributed[0]), 300);
    EXPECT_EQ(GemsOf(*rewards->distributed[1]), 60);
    // 300 from the unlock and 60 from the day.
    EXPECT_EQ(wallet->Amount(Gems), 360);
    // Two purchases end in one window: the list holds a single entry and not one for each reward.
    EXPECT_EQ(switcher->shown, (std::vector<std::string>{"RewardWindow"})) << "The tokens need a window";
    EXPECT_TRUE(handler->PurchaseSuceeded());
}

// Opening the confirm panel buys nothing, so the screen must not refresh as the last purchase would have it.
TEST_F(Shop, ATapThatOnlyOpensTheConfirmPanelHasBoughtNothing) {
    // The panel has to be in the scene before a gem purchase asks for it.
    AddPanel("ConfirmPurchasePanel");
    const auto cheap = Item(30, "Cheap", {MakeTransaction(Gold, 10)});
    const auto precious = Item(31, "Precious", {MakeTransaction(Gems, 10)});
    // Both amounts cover the price of 10, so the two purchases differ in their currency and in
    // nothing that could stop one of them.
    wallet->GetCurrencyByDefinitionId(Gold)->Amount = 50;
    wallet->GetCurrencyByDefinitionId(Gems)->Amount = 50;
    const auto handler = Make<ShopStateHandler>(Make<RecordingSwitcher>(), ViewParts());

    Await(handler->ConfirmShopItem(BuyShopItemEvent(cheap, nullptr, 1, false, false)));
    // The flag has to be true first: the later check then shows that the second call reset it, and
    // not that it had never been set.
    ASSERT_TRUE(handler->PurchaseSuceeded()) << "Gold is bought without asking";
    Await(handler->ConfirmShopItem(BuyShopItemEvent(precious, nullptr, 1, false, false)));
    Settle();
    EXPECT_FALSE(handler->PurchaseSuceeded()) << "Gems ask first";
    EXPECT_EQ(store->purchases, (std::vector<std::string>{"Cheap"}));
    // The panel names the item it asks about, which shows that the gem purchase got as far as
    // asking.
    EXPECT_TRUE(IsShowing("Precious"));
}

// A second tap on Buy while the panel hides must not buy again.
TEST_F(Shop, TheConfirmPanelTakesOneConfirmationForEachShowing) {
    AddPanel("ConfirmPurchasePanel");
    const auto precious = Item(31, "Precious", {MakeTransaction(Gems, 10)});
    // Enough for five purchases at 10, so a second one could not fail for lack of gems and hide
    // the mistake.
    wallet->GetCurrencyByDefinitionId(Gems)->Amount = 50;
    const auto handler = Make<ShopStateHandler>(Make<RecordingSwitcher>(), ViewParts());
    Await(handler->ConfirmShopItem(BuyShopItemEvent(precious, nullptr, 1, false, false)));
    Settle();
    ASSERT_TRUE(IsShowing("Precious"));
    ASSERT_TRUE(Panel()->IsShowing());

    // The two presses are one frame apart, while the panel is still hiding. The second that
    // follows gives any extra purchase time to arrive.
    PressBuy();
    Step();
    PressBuy();
    StepSeconds(1);

    EXPECT_EQ(store->purchases.size(), 1u);
    // One price of 10 taken from 50.
    EXPECT_EQ(wallet->Amount(Gems), 40);

    Await(handler->ConfirmShopItem(BuyShopItemEvent(precious, nullptr, 1, false, false)));
    // Half a second lets the panel come up again before Buy is pressed. The item's limit is
    // already spent by now, but the scripted store still sells it, so the count rises to 2.
    StepSeconds(0.5f);
    PressBuy();
    StepSeconds(1);
    EXPECT_EQ(store->purchases.size(), 2u) << "The next showing takes its own confirmation";
}

// Under disabled payments a pack that mixes real-money and game-currency items offers only the latter.
TEST_F(Shop, UnderDisabledPaymentsAStarterPackOffersOnlyWhatTheFilterShows) {
    // Set before LoadShop, which is where the filter is made from the settings.
    settings->DisablePayments = true;
    // The pack's timer refers to this item. It is not among the pack's offers, so no card is
    // expected for it.
    Item(40, "Start", {});
    Item(41, "Boxed", {}, true);
    Item(42, "Coins", {MakeTransaction(Gold, 5)});
    const auto pack = Make<LimitedPurchaseTimeItemBlock>();
    pack->ClaimableDurationHours = 24;
    pack->TimerItemReference = 40;
    pack->StoreItems = {Element(41, "ShopStarterOffer"), Element(42, "ShopStarterOffer")};
    const auto layout = Layout(6, "Starter Pack", {pack});
    LoadShop(6);
    // Confirms that the filter does refuse the real-money item; otherwise the count below would
    // say nothing about filtering.
    ASSERT_FALSE(offers->ShopFilter()->CanShowItem(*store->GetStoreItemModel(41)->Definition()));
    const auto cache = Make<StoreItemCache>(store);
    cache->Init(*layout);
    const auto builder = Make<LayoutBuilder>(cache, ViewParts(), Make<EventBuilder>(), nullptr);
    const auto parent = SceneObject::Create("Blocks", root->GetTransform())->GetTransform();
    const auto jobs = Make<PopulationJobs>();

    Await(builder->PopulateLayoutBlock(pack, nullptr, parent, jobs));
    for (auto& job : jobs->Tasks) Await(std::move(job));

    const auto widgets = parent->GetSceneObject()->FindAllInChildren<ShopItemWidget>();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets.front()->ItemModel()->Definition()->Name, "Coins");
    // "Boxed" would be at 0 and "Coins" is at 1: the index counts the hidden item as well.
    EXPECT_EQ(widgets.front()->Index, 1) << "It keeps its place in the pack";
}

// The shop with a popup category "Deals" already loaded: one wide offer for 10 gems and one free
// offer below it. A test only has to open it, and may load another layout over it.
class ShopPopup : public Shop {
protected:
    ShopPopup() {
        AddPanel("ConfirmPurchasePanel");
        Item(50, "Precious", {MakeTransaction(Gems, 10)});
        const auto offer = Make<LargeItemBlock>();
        offer->Item = Element(50, "ShopWideOffer");
        // A free offer whose name is as wide as its card, in either language.
        Item(51, "ذهب اليوم للمقاتلين", {});
        const auto daily = Make<SmallItemBlock>();
        daily->Items = {Element(51)};
        properties->HeaderKey = "LimitedOffers";
        // Makes the popup leave once something has been bought, which the two confirmation tests
        // depend on.
        properties->CloseAfterPurchase = true;
        Layout(7, "Deals", {offer, daily}, properties);
        LoadShop(7);
    }

    void OpenPopup() {
        // The window takes its category from the event's name, and the event travels boxed as a
        // plain object reference.
        const auto event = Make<OpenShopPopupEvent>();
        event->ShopCategoryName = "Deals";
        Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    }
    Ref<ShopPopupWindow> Popup() const { return As<ShopPopupWindow>(navigation->GetDisplayedDisplayable()); }
    // The search leaves out inactive objects, so a header that waits in the pool is not counted.
    size_t ActiveHeaders() const { return root->FindAllInChildren<ShopPopupHeader>().size(); }

    Ref<ShopPopupProperties> properties = Make<ShopPopupProperties>();
};

// Each refresh takes the header from the pool again: the one it replaces goes back first.
TEST_F(ShopPopup, ARefreshKeepsOneHeaderAndClosingLeavesNone) {
    OpenPopup();
    ASSERT_EQ(Top(), "ShopPopupWindow");
    EXPECT_EQ(ActiveHeaders(), 1u);
    // The clock exists but is switched off, so the reference has to be there before its active
    // flag can be read.
    const auto timer = root->FindInChildren<ShopPopupHeader>()->ShopTimer;
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->GetSceneObject()->IsActiveSelf()) << "No block counts with the header: it shows no bare clock";
    const auto objects = [] { return SceneNode::FindAllAnywhere<Transform>(Inactive::Include).size(); };
    Await(Popup()->RefreshShop());
    Settle();
    // Counted after one refresh has settled, as the base for the fifty that follow.
    const size_t afterFirst = objects();
    // No frame is stepped between these refreshes, so each one starts before the frame has cleared
    // away what the last one replaced. The single Settle afterwards has to bring the count back.
    for (int refresh = 0; refresh < 50; ++refresh) Await(Popup()->RefreshShop());
    Settle();
    EXPECT_EQ(ActiveHeaders(), 1u);
    EXPECT_EQ(objects(), afterFirst) << "Fifty refreshes leave no card or header behind";
    EXPECT_TRUE(IsShowing("Precious"));

    GoBack();
    EXPECT_NE(Top(), "ShopPopupWindow");
    EXPECT_EQ(ActiveHeaders(), 0u);
}

// The header that the pool gives back, after a refresh or at the next opening, stands where the first one stood: its
// banner and close button on the frame's top edge.
TEST_F(ShopPopup, AHeaderFromThePoolStandsWhereTheFirstStood) {
    // Finds the header anew at each call, since a refresh or a new opening may show a different
    // object from the pool.
    const auto place = [&] {
        const auto header = root->FindInChildren<ShopPopupHeader>();
        const auto rect = [&](const char* name) {
            return RectTransform::Of(*header->GetTransform()->Find(name))->GetScreenRect();
        };
        return std::pair{rect("Banner"), rect("Close")};
    };
    OpenPopup();
    const auto first = place();
    const auto frame = RectTransform::Of(*root->FindInChildren<ShopPopupView>()->GetTransform()->Find("Frame"));
    // The largest y is the top edge. A difference of up to one unit is allowed for rounding in the
    // layout.
    EXPECT_NEAR(first.first.Max().y, frame->GetScreenRect().Max().y, 1.f) << "The banner sits on the frame's top";
    const auto expectAtFirst = [&](const char* when) {
        const auto now = place();
        // Pairs the banner with the first banner and the close button with the first close button,
        // then compares their centres.
        for (const auto& [a, b] : {std::pair{now.first, first.first}, std::pair{now.second, first.second}}) {
            EXPECT_NEAR(a.Center().x, b.Center().x, 1.f) << when;
            EXPECT_NEAR(a.Center().y, b.Center().y, 1.f) << when;
        }
    };
    Await(Popup()->RefreshShop());
    Settle();
    expectAtFirst("after a refresh");
    GoBack();
    OpenPopup();
    expectAtFirst("at the next opening");
    Screenshot("shop_popup_opened_again");
}

// A category that the shop does not hold is reported under the population that looked for it, and the popup goes.
TEST_F(ShopPopup, AMissingCategoryIsReportedByThePopulationAndThePopupCloses) {
    // The loaded layout holds "Deals" and no other category, so this name is found nowhere.
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = "Nowhere";
    Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    EXPECT_NE(Top(), "ShopPopupWindow");
    // Exactly one error may come of it. It must name the method that looked for the category and
    // the category itself.
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("ShopPopupViewController::Populate"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("No shop layout category exists Nowhere"), std::string::npos) << errors[0];
}

// A popup that closes after a purchase stays while its confirm panel asks, and closes once the purchase is made.
TEST_F(ShopPopup, APopupThatClosesAfterAPurchaseWaitsForTheConfirmation) {
    wallet->GetCurrencyByDefinitionId(Gems)->Amount = 50;
    OpenPopup();
    // Taps the offer by its price label, which reads 10.
    TapAndSettle("10");
    ASSERT_EQ(Top(), "ShopPopupWindow") << "The panel asks first";
    EXPECT_TRUE(store->purchases.empty());

    PressBuy();
    // Covers the purchase, the panel's hiding and the popup's closing, which follow one after
    // another.
    StepSeconds(1);
    Settle();
    EXPECT_EQ(store->purchases, (std::vector<std::string>{"Precious"}));
    EXPECT_NE(Top(), "ShopPopupWindow");
}

// Without a purchase it stays: closing the panel leaves the popup open.
TEST_F(ShopPopup, APopupStaysWhenTheConfirmationIsDeclined) {
    wallet->GetCurrencyByDefinitionId(Gems)->Amount = 50;
    OpenPopup();
    TapAndSettle("10");
    ASSERT_TRUE(Panel()->IsShowing());
    // Hides the panel without pressing Buy, and waits for it, so that the popup is looked at after
    // the question has gone.
    Await(Panel()->Hide());
    Settle();
    EXPECT_EQ(Top(), "ShopPopupWindow");
    EXPECT_TRUE(store->purchases.empty());
}

// In Arabic a wide offer is mirrored: its price on the left, its name on the right and still readable, and the price
// still takes a tap.
TEST_F(ShopPopup, InArabicAWideOfferReadsFromTheRight) {
    constexpr int64_t Arabic = 3;
    // Selected before the popup opens, so the card is built in Arabic from the start. The settings
    // window's test changes the language under an open window instead.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    wallet->GetCurrencyByDefinitionId(Gems)->Amount = 50;
    OpenPopup();
    const auto card = root->FindInChildren<ShopItemWidget>();
    ASSERT_TRUE(card);
    const auto part = [&](const char* name) { return RectTransform::Of(*card->GetTransform()->Find(name)); };
    // Compares centres: the buttons, and the price with them, must lie left of the name.
    EXPECT_LT(part("Buttons")->GetScreenRect().Center().x, part("Name")->GetScreenRect().Center().x);
    for (const char* name : {"Name", "Buttons", "Rewards"}) {
        // In a part that reads normally corner 0 is on the left and corner 3 on the right. Under a
        // mirrored card these would change places unless the part is mirrored once more, and its
        // text would read backwards.
        const auto corners = part(name)->GetWorldCorners();
        EXPECT_LT(corners[0].x, corners[3].x) << name << " is flipped back to read as it stands";
    }
    Screenshot("shop_wide_offer_arabic");
    // Mirroring must not take the button out of reach, so this is a tap and not a direct click.
    TapAndSettle("Buttons/Buy");
    EXPECT_TRUE(Panel()->IsShowing());
}

// A free offer's pill sits on its card's corner and clears its name, which may run as wide as the card.
TEST_F(ShopPopup, AFreeOffersPillLeavesItsNameClear) {
    for (const int64_t language : {LocalizationConstants::DEFAULT_LANGUAGE_ID, int64_t{3}}) {
        services.Texts->SelectUserLanguage(language).Wait();
        OpenPopup();
        const auto cards = root->FindAllInChildren<ShopItemWidget>();
        // The free card is known by its active "Free" pill, since the cards share one widget type.
        const auto free = std::ranges::find_if(cards, [](const auto& card) {
            return card->GetTransform()->Find("Free")->GetSceneObject()->IsActiveSelf();
        });
        // Has to stop the test here, because the iterator is dereferenced below.
        ASSERT_NE(free, cards.end()) << "language " << language;
        const auto rect = [&](const char* name) {
            return RectTransform::Of(*(*free)->GetTransform()->Find(name))->GetScreenRect();
        };
        EXPECT_FALSE(rect("Free").Overlaps(rect("Name"))) << "language " << language;
        EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
        Screenshot(language == 3 ? "shop_free_offer_arabic" : "shop_free_offer");
        // Closes the popup, so that the next language builds its cards afresh.
        GoBack();
    }
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

// A free step of the offer road shows its pill clear of its name, which may run as wide as the tile, in either
// language; the name still fits.
TEST_F(Shop, TheOfferRoadsFreePillLeavesTheStepsNameClear) {
    AddPanel("ConfirmPurchasePanel");
    const std::pair<int64_t, const char*> names[] = {
        {LocalizationConstants::DEFAULT_LANGUAGE_ID, "A Purse of Gold Coins"}, {3, "صرة ذهب للمقاتلين الشجعان"}};
    for (const auto& [language, name] : names) {
        services.Texts->SelectUserLanguage(language).Wait();
        // Item and layout ids both come from the language, 63 for Arabic, so the second round does
        // not add to the tables under an id already in use.
        const int64_t id = 60 + language;
        Item(id, name, {});
        const auto road = Make<SequentialRoadCollectionBlock>();
        road->StoreItems = {Element(id, "ShopRoadTile")};
        road->ItemsInRow = 2;
        road->WidgetSize = StoreWidgetSize::OfferRoad;
        const auto properties = Make<ShopPopupProperties>();
        properties->HeaderKey = "OfferRoad";
        properties->PopupArea = PopupArea::FrameScroll;
        Layout(id, "Road", {road}, properties);
        // Both rounds name their category "Road"; loading this round's layout decides which one
        // the popup finds.
        LoadShop(id);
        const auto event = Make<OpenShopPopupEvent>();
        event->ShopCategoryName = "Road";
        Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
        const auto tile = root->FindInChildren<ShopItemWidget>();
        ASSERT_TRUE(tile) << "language " << language;
        const auto part = [&](const char* child) { return tile->GetTransform()->Find(child); };
        ASSERT_TRUE(part("Free")->GetSceneObject()->IsActiveInHierarchy()) << "language " << language;
        const auto rect = [&](const char* child) { return RectTransform::Of(*part(child))->GetScreenRect(); };
        EXPECT_FALSE(rect("Free").Overlaps(rect("Name"))) << "language " << language;
        // Walks from the pill up to the top. Wherever an ancestor masks its content, the part of
        // the pill inside it must equal the whole pill, or an edge would be cut off. Ancestors
        // without a mask are passed over.
        for (auto parent = part("Free")->GetParent(); parent; parent = parent->GetParent()) {
            if (!parent->GetComponent<Mask>()) continue;
            const Rect shown = RectTransform::Of(*parent)->GetScreenRect();
            EXPECT_EQ(shown.Intersection(rect("Free")), rect("Free")) << "The pill is not cut by " << parent->GetName();
        }
        EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
        Screenshot(language == 3 ? "shop_road_free_arabic" : "shop_road_free");
        GoBack();
    }
}

// A locked step of the offer road wears its lock, and a collected one its check, where it leaves the step in sight:
// neither its name nor its rewards' icons and amounts lie under it, nor any other step of the road, whose rows run one
// under the other.
TEST_F(Shop, TheOfferRoadsLockAndCheckLeaveTheRewardsInSight) {
    AddPanel("ConfirmPurchasePanel");
    const std::vector<std::string> names{"First step", "Second step", "Third step", "Fourth step"};
    auto road = Make<SequentialRoadCollectionBlock>();
    // Gives the steps the ids 60 to 63, in the order that the road will run.
    for (size_t i = 0; i < names.size(); ++i) {
        const auto id = static_cast<int64_t>(60 + i);
        // The first step is free, so that it is collected with a tap.
        Item(id, names[i],
             i == 0 ? std::vector<Ref<CurrencyTransactionDefinition>>{} : std::vector{MakeTransaction(Gold, 5)});
        road->StoreItems.push_back(Element(id, "ShopRoadTile"));
    }
    road->Hours = 24;
    road->Start = DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    road->ItemsInRow = 2;
    road->WidgetSize = StoreWidgetSize::OfferRoad;
    const auto properties = Make<ShopPopupProperties>();
    properties->HeaderKey = "OfferRoad";
    properties->PopupArea = PopupArea::FrameScroll;
    Layout(8, "Road", {road}, properties);
    LoadShop(8);
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = "Road";
    Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    // Gives the popup half a second before the claim button is clicked. The first widget found is
    // the road's first step.
    StepSeconds(0.5f);
    root->FindInChildren<ShopItemWidget>()->ClaimButton()->Click();
    StepSeconds(1);
    // The states checked below depend on this one purchase having gone through.
    ASSERT_EQ(store->purchases, (std::vector<std::string>{"First step"}));
    const auto tiles = root->FindAllInChildren<ShopItemWidget>();
    ASSERT_EQ(tiles.size(), names.size());
    std::map<std::string, int> marks;
    for (const auto& tile : tiles) {
        for (const auto mark : {"Locked", "Done"}) {
            const auto shownMark = tile->GetTransform()->Find(mark);
            // The marks are part of each tile whatever its state, so the hidden ones are passed
            // over and not counted.
            if (!shownMark->GetSceneObject()->IsActiveInHierarchy()) continue;
            ++marks[mark];
            const auto name = tile->ItemModel()->Definition()->Name + "'s " + mark;
            const Rect shown = RectTransform::Of(*shownMark)->GetScreenRect();
            // Counts the parts that were really compared. Without it, a renamed icon or amount
            // would match nothing and the loop would pass without checking a thing.
            int inSight = 0;
            for (const auto& part :
                 tile->GetTransform()->Find("Rewards")->GetSceneObject()->FindAllInChildren<RectTransform>()) {
                const auto& partName = part->GetSceneObject()->GetName();
                if (partName != "Icon" && partName != "Amount") continue;
                ++inSight;
                EXPECT_FALSE(shown.Overlaps(part->GetScreenRect())) << name << " covers a reward's " << partName;
            }
            EXPECT_GE(inSight, 2) << name << ": a reward's icon and its amount";
            EXPECT_FALSE(shown.Overlaps(RectTransform::Of(*tile->GetTransform()->Find("Name"))->GetScreenRect()))
                << name << ": a name as wide as the tile runs under it";
            // The mark's own tile is left out, since the mark belongs on it.
            for (const auto& other : tiles) {
                if (other != tile)
                    EXPECT_FALSE(shown.Overlaps(RectTransform::Of(*other->GetTransform())->GetScreenRect()))
                        << name << " lies on " << other->ItemModel()->Definition()->Name;
            }
        }
    }
    // Of four steps the first wears its check, the second wears nothing, and the third and fourth
    // wear locks. The exact map also shows that the loops above met marks to check.
    EXPECT_EQ(marks, (std::map<std::string, int>{{"Done", 1}, {"Locked", 2}}))
        << "The first step is collected, the second open, and every step after it waits for the one before";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("shop_road_locked");
}

// The offer road opens again with every period of its timer: when the header's countdown rolls over, the popup builds
// its blocks anew, and a step bought in the last period can be bought again.
TEST_F(Shop, TheOfferRoadOpensAgainWhenItsPeriodEnds) {
    // Replaces the fixture's clock, and does so before the shop is loaded, so that the whole road
    // runs on a time that the test sets.
    const auto clock = Make<StaticTime>();
    // One minute before midnight. The road's periods of 24 hours are counted from a midnight, so
    // the present one is about to end.
    const DateTime start(2026, 5, 1, 23, 59, 0, DateTimeKind::Utc);
    clock->Set(UnixTimestamp(start));
    CommonLocator::Register<ITime>(Ref<ITime>(clock));
    AddPanel("ConfirmPurchasePanel");
    const auto step = Item(60, "Step", {});
    const auto next = Item(61, "Next", {MakeTransaction(Gold, 5)});
    // A daily limit on both steps. The fixture's items have none, so it is written into the
    // definitions before the shop loads.
    for (const auto& model : {step, next})
        tables.Content->Find<StoreItemDefinition>(model->Definition()->Id)->AvailabilityDefinition->TimeLimitMode =
            TimeLimitMode::Daily;
    const auto road = Make<SequentialRoadCollectionBlock>();
    road->StoreItems = {Element(60, "ShopRoadTile"), Element(61, "ShopRoadTile")};
    road->Hours = 24;
    road->Start = DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    road->ItemsInRow = 2;
    road->WidgetSize = StoreWidgetSize::OfferRoad;
    const auto properties = Make<ShopPopupProperties>();
    properties->HeaderKey = "OfferRoad";
    properties->PopupArea = PopupArea::FrameScroll;
    Layout(8, "Road", {road}, properties);
    LoadShop(8);
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = "Road";
    Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    ASSERT_EQ(Top(), "ShopPopupWindow");
    // Searched for at each call, because the popup replaces its widgets when it builds the blocks
    // again.
    const auto claim = [this] { return root->FindInChildren<ShopItemWidget>()->ClaimButton(); };
    ASSERT_TRUE(claim() && claim()->GetSceneObject()->IsActiveInHierarchy()) << "The first step is free to claim";
    EXPECT_TRUE(root->FindInChildren<ShopPopupHeader>()->ShopTimer->GetSceneObject()->IsActiveInHierarchy())
        << "The road counts with the header";

    claim()->Click();
    StepSeconds(1);
    ASSERT_EQ(store->purchases, (std::vector<std::string>{"Step"}));
    // The button is still found but no longer active, which is the state that the new period has
    // to undo.
    EXPECT_FALSE(claim()->GetSceneObject()->IsActiveInHierarchy()) << "Claimed for this period";

    // Moves to 00:01 of the next day, past the end of both the road's period and the daily limit.
    // The scripted store leaves the remaining count at 0, so the step opens again by the clock and
    // not by a refilled count.
    clock->Set(UnixTimestamp(start.AddMinutes(2)));
    StepSeconds(1);
    Settle();
    // Taken anew, as the widget clicked before belongs to the blocks of the last period.
    const auto widget = root->FindInChildren<ShopItemWidget>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->ItemModel()->Definition()->Name, "Step");
    EXPECT_TRUE(widget->ClaimButton()->GetSceneObject()->IsActiveInHierarchy()) << "A new day opens the road again";
}

// A chapter's pack shows grey once bought: its picture and its rewards' icons lose their colour, its name its gold and
// the glow behind the picture goes out; a pack still to buy keeps them all.
/// The shop is open to the player; nothing else is.
class OnlyTheShopOpen final : public IFeatureUnlockManager {
public:
    // Lets the bar's shop button start unlocked, which the test checks before it buys.
    bool IsFeatureUnlocked(const UnlockableEnum& feature) override { return feature.Unlockable == Unlockable::Shop; }
};

// The premium account's purchase ends with the shop's feature overlay, which locks the bar's shop button until its icon
// lands there. It plays over the bar: the bar's buttons take no tap while it waits, and the button is open again once
// the overlay has gone.
TEST_F(Shop, ThePremiumAccountsOverlayCoversTheBottomBarUntilItsIconHasLanded) {
    CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
    CommonLocator::Register<IFeatureUnlockManager>(Ref<IFeatureUnlockManager>(Make<OnlyTheShopOpen>()));
    // Named as in the game, where the overlay finds the button that its icon flies to.
    root->SetName("InterfaceRoot");
    AddPanel("BottomBar")->SetName("BottomBar");
    const auto feature = Make<UnlockableEnum>();
    feature->Unlockable = Unlockable::Shop;
    feature->HasFeatureScreen = true;
    feature->ImageKey.Asset2DKey = "Screen_Shop";
    feature->DisplayName = "Feature/Shop";
    tables.Add<UnlockableDefinition>(1, "Shop")->Unlockable = feature;
    // Sold for money, so the scripted store gives its price button the text "Free", which is
    // tapped below.
    Item(43, "premium_pack", {}, true);
    const auto offer = Make<HugeItemBlock>();
    offer->Item = Element(43, "ShopWideOffer");
    // The shop screen looks for layout 3, as the error expected of it further down shows where
    // that layout is absent, so the id cannot be chosen freely.
    Layout(3, "Premium", {offer});
    LoadShop(3);
    Open("ShopState");
    const auto shopLock = Showing<BottomBarController>()->ShopButton->GetComponent<TwoStateLockable>();
    // The starting state, without which the locked button during the overlay would prove nothing.
    ASSERT_TRUE(shopLock->IsUnlocked());

    Tap("Free");
    // Three seconds carry the test past the purchase and into the overlay, up to where it waits
    // for its tap.
    StepSeconds(3);
    ASSERT_TRUE(IsShowing("Return")) << "The overlay waits for its tap";
    EXPECT_FALSE(shopLock->IsUnlocked()) << "Locked for the flight";
    // A tap on something that another object covers throws, so the exception is the proof that the
    // overlay lies over the bar.
    for (const auto* button : {"Battle", "Gear", "Shop"}) EXPECT_ANY_THROW(Tap(button)) << button << " is covered";
    EXPECT_EQ(Top(), "ShopState");

    Tap("Return");
    // Time for the icon to fly to the button and land, which is when the lock has to open.
    StepSeconds(3);
    EXPECT_FALSE(IsShowing("Return"));
    EXPECT_TRUE(shopLock->IsUnlocked()) << "Open again once the icon has landed";
    EXPECT_EQ(store->purchases, (std::vector<std::string>{"premium_pack"}));
}

TEST_F(Shop, ABoughtChapterPackShowsGrey) {
    const auto pack = Item(70, "Chapter1Pack", {});
    const auto definition = tables.Content->Find<StoreItemDefinition>(70);
    // Under a limited mode the remaining count decides whether the pack counts as bought; the loop
    // below sets that count by hand.
    definition->AvailabilityDefinition->TimeLimitMode = TimeLimitMode::Limited;
    const auto card = Assets::Instantiate("ShopChapterPack", root->GetTransform());
    const auto mod = card->GetComponent<ChapterPackMod>();
    ASSERT_TRUE(mod);
    // The card is filled without a shop around it: empty chapter pairs, then one offer pushed in
    // and made the current one.
    mod->ChapterPackData = Make<ChapterPackData>(ChapterPackData::ChapterPairs{});
    mod->ChapterPackData->Offers.push_back({pack, nullptr, nullptr});
    mod->ChapterPackData->CurrentIndex = 0;
    const auto image = [&](const char* path) { return card->GetTransform()->Find(path)->GetComponent<Image>(); };
    const auto name = card->GetTransform()->Find("Name")->GetComponent<Label>();
    // The gradient has to exist, or switching its use on and off below would have no visible
    // meaning.
    ASSERT_TRUE(name->ColorGradient) << "An offered pack's name is golden";

    // The same card goes from offered to bought, so the second round also shows that setting it up
    // again changes what the first round left.
    for (const bool bought : {false, true}) {
        pack->Item()->Availability->RemainingCount = bought ? 0 : 1;
        mod->SetupChapterCard();
        // The picture and two of the reward icons. An image gets a material when it is to be grey
        // and has none while the pack is offered.
        for (const char* path : {"Picture", "Rewards/R1/Root/Common/Icon", "Rewards/R4/Root/Common/Icon"})
            EXPECT_EQ(image(path)->Material != nullptr, bought) << path << (bought ? ", bought" : ", offered");
        EXPECT_EQ(name->UsesGradient, !bought);
        EXPECT_EQ(card->GetTransform()->Find("Sparkle")->GetSceneObject()->IsActiveSelf(), !bought);
    }
}

// Each tile of the offer road wears its state: a step taken sinks into the darker panel, the step to take is the light
// one, and a locked step is the light one dimmed.
TEST_F(Shop, TheOfferRoadsTilesWearTheirStatesBackground) {
    AddPanel("ConfirmPurchasePanel");
    const auto road = Make<SequentialRoadCollectionBlock>();
    // The first step is free and is claimed below; the other two cost gold, so one becomes the
    // step to take and the other stays locked behind it.
    for (const auto& [id, name] : {std::pair<int64_t, const char*>{60, "Taken"}, {61, "Next"}, {62, "Later"}}) {
        Item(id, name,
             id == 60 ? std::vector<Ref<CurrencyTransactionDefinition>>{} : std::vector{MakeTransaction(Gold, 5)});
        road->StoreItems.push_back(Element(id, "ShopRoadTile"));
    }
    road->Hours = 24;
    road->Start = DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    road->ItemsInRow = 2;
    road->WidgetSize = StoreWidgetSize::OfferRoad;
    const auto properties = Make<ShopPopupProperties>();
    properties->HeaderKey = "OfferRoad";
    properties->PopupArea = PopupArea::FrameScroll;
    Layout(8, "Road", {road}, properties);
    LoadShop(8);
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = "Road";
    Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    root->FindInChildren<ShopItemWidget>()->ClaimButton()->Click();
    StepSeconds(1);
    ASSERT_EQ(store->purchases, (std::vector<std::string>{"Taken"}));

    // The taken step differs from the others in its sprite, while the open and the locked step
    // share a sprite and differ in colour alone. Both are therefore compared for every tile.
    const struct {
        const char* name;
        const char* sprite;
        Color color;
    } cases[] = {{"Taken", "Panel", Color::White},
                 {"Next", "PanelLight", Color::White},
                 {"Later", "PanelLight", Color::FromHex(0x9A94B8)}};
    const auto tiles = root->FindAllInChildren<ShopItemWidget>();
    for (const auto& expected : cases) {
        // Found by the item's name, so the check does not depend on the order in which the widgets
        // are met.
        const auto tile = std::ranges::find_if(
            tiles, [&](const auto& widget) { return widget->ItemModel()->Definition()->Name == expected.name; });
        ASSERT_NE(tile, tiles.end()) << expected.name;
        const auto background = (*tile)->GetSceneObject()->GetComponent<Image>();
        ASSERT_TRUE(background->GetSprite()) << expected.name;
        EXPECT_EQ(background->GetSprite()->GetKey(), expected.sprite) << expected.name;
        EXPECT_EQ(background->GetColor(), expected.color) << expected.name;
    }
    Screenshot("shop_road_states");
}

// A card priced in a currency that the tables lack names the price's currency reference, and keeps its price button.
TEST_F(Shop, ACardPricedInAnUnknownCurrencyNamesItsReference) {
    // No currency is added under id 77, so the price refers to nothing.
    const auto model = Item(80, "Odd", {MakeTransaction(77, 5)});
    const auto card = Assets::Instantiate("ShopOffer", root->GetTransform())->GetComponent<ShopItemWidget>();
    // Sets the card up alone, without a shop or a popup, so the single error can only come from
    // the card.
    Await(card->Setup(model, Element(80)));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Failed to find currency definition Selection { DefinitionId = 77,"), std::string::npos)
        << errors[0];
    // The missing currency must not take the button away with it.
    EXPECT_TRUE(card->BuyButton()->GetSceneObject()->IsActiveSelf());
}

// An offer that an advertisement pays for shows the ad button with its dot, never the price; once claimed, neither.
TEST_F(ShopPopup, AnOfferPaidByAnAdvertisementShowsItsButtonWithADot) {
    constexpr int64_t AdCurrency = 12;
    tables.Add<CurrencyDefinition>(AdCurrency, "internal_ad");
    // This setting is what makes a price in currency 12 count as an advertisement and not as an
    // amount to pay.
    settings->InternalAdCurrency = AdCurrency;
    Item(60, "Watched", {MakeTransaction(AdCurrency, 1)});
    const auto taken = Item(61, "Taken", {MakeTransaction(AdCurrency, 1)});
    tables.Content->Find<StoreItemDefinition>(61)->AvailabilityDefinition->TimeLimitMode = TimeLimitMode::Limited;
    // Sold out by hand together with the limited mode above, so the card shows as claimed without
    // a purchase being made.
    taken->Item()->Availability->RemainingCount = 0;
    const auto block = Make<SmallItemBlock>();
    block->Items = {Element(60), Element(61)};
    Layout(8, "Ads", {block}, properties);
    // Points the manager away from the fixture's layout 7, so that the popup finds "Ads".
    LoadShop(8);
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = "Ads";
    Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
    // Goes from one widget up to its parent and then down by name, since the cards are siblings
    // named after their items. A part that the card lacks counts as not shown.
    const auto shown = [&](const char* card, const char* part) {
        const auto widget = root->FindInChildren<ShopItemWidget>();
        const auto object = widget->GetTransform()->GetParent()->Find(std::string(card) + "/Buttons/" + part);
        return object && object->GetSceneObject()->IsActiveInHierarchy();
    };
    // For each card: the ad button, its dot and the claimed mark. "Watched" has the first two,
    // "Taken" the last, and the price button is absent from both.
    const std::tuple<const char*, bool, bool, bool> cases[] = {{"Watched", true, true, false},
                                                               {"Taken", false, false, true}};
    for (const auto& [card, ad, dot, claimed] : cases) {
        EXPECT_EQ(shown(card, "Ad"), ad) << card;
        EXPECT_EQ(shown(card, "Ad/Dot"), dot) << card;
        EXPECT_EQ(shown(card, "Claimed"), claimed) << card;
        EXPECT_FALSE(shown(card, "Buy")) << card;
    }
    Screenshot("shop_ad_offer");
}

// Each failure of the shop is logged under the class and the member that met it, though several classes share a file.
TEST_F(Shop, EachFailureIsLoggedUnderTheClassAndMemberThatMetIt) {
    AddPanel("ConfirmPurchasePanel");
    const auto bare = Item(30, "Bare", {MakeTransaction(Gems, 5)});
    // Table 1030 belongs to item 30. Emptied, it leaves the card without a reward to show.
    tables.Content->Find<RewardTableDefinition>(1030)->RewardRowDefinitions.clear();
    const auto grid = Make<SmallItemBlock>();
    grid->Items = {Element(30)};
    const auto nameless = Make<LargeItemBlock>();
    // Id 0 has no item, so this block's widget is left without one.
    nameless->Item = Element(0, "ShopWideOffer");
    Item(31, "Keys", {MakeTransaction(Gems, 5)});
    const auto sequence = Make<LargeSequentialCollectionBlock>();
    // The item is sound but the widget is not: a wide offer lacks the component that a sequential
    // block asks of it.
    sequence->StoreItems = {Element(31, "ShopWideOffer")};
    Layout(9, "Broken", {grid, nameless, sequence});
    LoadShop(9);
    const auto day = Item(21, "Day", {});
    const auto openPopup = [&] {
        const auto event = Make<OpenShopPopupEvent>();
        event->ShopCategoryName = "Broken";
        Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
        // Closed again, so that the shop in the next case does not open over it.
        GoBack();
    };
    // The shop's own top bar reads the profile and the energy.
    CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
    const auto openShop = [&] {
        // Written out in full, because inside a test of this fixture Shop alone means the fixture
        // class and not the namespace.
        const auto redirect = Make<Tarnwick::Shop::RedirectParameter>();
        // Neither the product nor the section exists, so each of them is reported on its own.
        redirect->PurchaseProductId = 999;
        redirect->Section = "Nowhere";
        Open("ShopState", Boxed(Ref<Quorvel::Object>(redirect)));
    };
    const auto buyWithoutToken = [&] {
        const auto handler = Make<ShopStateHandler>(Make<RecordingSwitcher>(), ViewParts());
        // No token has been put into the wallet, so the scripted store refuses the item by its
        // name.
        Await(handler->BuyShopItem(BuyShopItemEvent(day, nullptr, 1, true, false)));
    };
    const auto moveNowhere = [&] {
        const auto mod = SceneObject::Create("Packs")->AddComponent<ChapterPackMod>();
        mod->ChapterPackData = Make<ChapterPackData>(ChapterPackData::ChapterPairs{});
        // The pack holds no offers, so no card stands at position 2.
        mod->MoveToPosition(nullptr, 2);
    };
    TimerSettings period;
    period.Mode = ShopTimerMode::Periodic;
    period.Hours = 24;
    // The answers are thrown away; what counts is that a null model is logged by the class that
    // was asked and does not stop the run.
    const auto askStates = [&] {
        Make<UpsellOfferData>(std::vector<Ref<IStoreItemModel>>{nullptr}, period)->IsAnyClaimed();
        Make<SequentialRoadData>(ElementModelPairs{{Element(1), nullptr}}, period)->IsClaimed(nullptr);
        const auto pack = Make<LimitedPurchaseTimeData>(std::vector<Ref<IStoreItemModel>>{nullptr}, nullptr, 24.f);
        pack->IsInitialized();
        pack->IsClaimed();
    };
    const auto askOffers = [&] {
        // No item has id 998, and layout 9 has no category of that name.
        offers->IsNotificationActive(*Element(998));
        offers->GetUpsellOfferData("Nowhere", {9});
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        // Each pair must be found together in one error, the header as the class and member in
        // front.
        std::vector<std::pair<std::string, std::string>> logged;  // Header and message.
    };
    const Case cases[] = {
        {"a popup of broken blocks",
         openPopup,
         {{"ShopSingleItemMod::Setup", "No rewards for item model Bare"},
          {"LayoutBlockPopulator::PrepareItemWidgetSetupTask", "missing assigned store item - widget: False"},
          {"LayoutBlockPopulator::SetupMod", "Widget is missing a required ShopSequentialCollectionMod component"}}},
        {"the shop sent where it has nothing",
         openShop,
         {{"ShopViewController::InitializeTabs", "store item definition with id 999"},
          {"ShopViewController::InitializeTabs", "store layout category Nowhere"},
          {"ShopViewController::Populate", "Wrong or missing store with layout id 3"},
          {"ShopViewController::ScrollToWidget", "Null widget to scroll to"},
          {"ShopViewController::ScrollToSection", "Cannot scroll to section: Nowhere in shop"}}},
        {"a purchase that the store refuses",
         buyWithoutToken,
         {{"ShopStateHandler::BuyShopItem", "Failed request to purchase a store item: No token left"}}},
        {"a pack carousel moved past its cards",
         moveNowhere,
         {{"ChapterPackMod::MoveToPosition", "Cannot move to the desired position."}}},
        {"the offers asked about what the shop lacks",
         askOffers,
         {{"ShopOffersManager::IsNotificationActive", "Item model with definition id 998 doesn't exist"},
          {"ShopOffersManager::GetUpsellOfferData", "Category not found for category name Nowhere"}}},
        {"offer states asked about a missing item",
         askStates,
         {{"UpsellOfferData::IsAnyClaimed", "[UpsellOfferData - IsClaimed] Store item model is null"},
          {"SequentialRoadData::IsClaimed", "[SequentialRoadData - IsClaimed] Store item model is null"},
          {"LimitedPurchaseTimeData::IsInitialized", "Reference item model is null"},
          {"LimitedPurchaseTimeData::IsClaimed", "Store item model is null"}}},
    };
    for (const auto& [what, run, logged] : cases) {
        // Runs the case before the errors are taken, so each case is judged on the errors logged
        // since the last taking.
        run();
        const auto errors = TakeErrors();
        // The number must match exactly, so an error that the table does not list fails the case.
        // The order in which the errors come does not matter.
        EXPECT_EQ(errors.size(), logged.size()) << what << ": " << ::testing::PrintToString(errors);
        for (const auto& [header, message] : logged) {
            const bool found = std::ranges::any_of(errors, [&](const std::string& error) {
                // The colon closes the member's name: without it "Setup" would also match an error
                // logged under "SetupMod".
                return error.find(header + ":") != std::string::npos && error.find(message) != std::string::npos;
            });
            EXPECT_TRUE(found) << what << ": " << header << " " << message << " in "
                               << ::testing::PrintToString(errors);
        }
    }
}

// The daily drop before it is bought sets what it gives at once beside what it gives on each later day, the first day
// coming with the unlock; in either language it all fits.
TEST_F(Shop, TheDailyDropsUnlockShowsWhatItGivesNowAndEachDay) {
    AddPanel("ConfirmPurchasePanel");
    Item(20, "Unlock", {});
    Item(21, "Day", {});
    const auto drop = Make<LargeLimitedDailyDropBlock>();
    drop->TokenCurrency = Token;
    // The two hints are the amounts that the card shows, 300 at once and 60 a day. They are set on
    // the block and not worked out from any reward.
    drop->InitialAmountHint = 300;
    drop->DailyAmountHint = 60;
    drop->UnlockItem = Make<ExtendedStoreItemElement>();
    drop->UnlockItem->ItemDefinition = 20;
    drop->UnlockItem->ShopWidget = "ShopDailyDropUnlock";
    drop->DailyItem = Make<ExtendedStoreItemElement>();
    drop->DailyItem->ItemDefinition = 21;
    drop->DailyItem->ShopWidget = "ShopDailyDropDay";
    // Five days in all. The first is bought together with the unlock, so the card's note has to
    // say 4 days.
    drop->DailyDrops = {21, 21, 21, 21, 21};
    const auto properties = Make<ShopPopupProperties>();
    properties->HeaderKey = "LimitedOffers";
    Layout(9, "Gem Pass", {drop}, properties);
    LoadShop(9);
    const std::pair<int64_t, const char*> languages[] = {
        {LocalizationConstants::DEFAULT_LANGUAGE_ID, "shop_daily_drop"}, {3, "shop_daily_drop_arabic"}};
    for (const auto& [language, shot] : languages) {
        services.Texts->SelectUserLanguage(language).Wait();
        const auto event = Make<OpenShopPopupEvent>();
        event->ShopCategoryName = "Gem Pass";
        Open("ShopPopupWindow", Boxed(Ref<Quorvel::Object>(event)));
        const auto card = root->FindInChildren<ShopItemWidget>();
        ASSERT_TRUE(card) << "language " << language;
        const auto text = [&](const char* path) {
            return card->GetTransform()->Find(path)->GetComponent<Label>()->GetText();
        };
        // The exact texts are checked in the default language alone, as they are English; in
        // Arabic the check is that nothing overflows.
        if (language == LocalizationConstants::DEFAULT_LANGUAGE_ID) {
            EXPECT_EQ(text("Drops/Now/Count/Amount"), "300");
            EXPECT_EQ(text("Drops/Daily/Count/Amount"), "60");
            EXPECT_EQ(text("Drops/Now/Note"), "300 gems now!");
            EXPECT_EQ(text("Drops/Daily/Note"), "60 gems a day for 4 days") << "The first day comes with the unlock";
        }
        EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
        Screenshot(shot);
        // Closes the popup, so that the next language opens it anew.
        GoBack();
    }
}

}  // namespace
}  // namespace Tarnwick
