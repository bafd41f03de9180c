/*
 * Tests what the analytics hub sends for ads, accounts, purchases, runes, transaction items and
 * remote test variants. Each test calls the hub and then looks at the places an event can reach:
 * the records posted to the pipeline, the local sinks that stand in for the usage and attribution
 * services, and the debug log. The fixture starts the application first, then adds the tables, and
 * turns the debug log on because some events are checked only through their log lines. Definitions
 * come from those tables, so a test adds them before it logs.
 */
#include <gmock/gmock.h>

#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/AnalyticsRecordsTest.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "runtime/Waits.h"
#include "support/framework/FrameworkTest.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Remembers the segment that it is given.
class SegmentedContext final : public UserIdentifier, public virtual IGameContext {
public:
    std::string GameKey() const override { return "test"; }
    void SetSegment(std::optional<std::string> value, std::optional<std::string> experimentId) override {
        // The values are kept as they arrive, so the test sees the segment after the hub has
        // trimmed it.
        segment = std::move(value);
        experiment = std::move(experimentId);
        calls++;
    }

    std::optional<std::string> segment;
    std::optional<std::string> experiment;
    int calls = 0;
};

/// Sells one product at a set price.
class PricedPurchases final : public Platform::IInAppPurchases {
public:
    Task<bool> Initialize(std::vector<std::string>) override { co_return true; }
    bool AreProductsAvailable() const override { return true; }
    // Any product id gets the same price, so a test may choose its own id. The currency is in
    // lower case on purpose of the check below, where the record has to carry "EUR".
    std::optional<Platform::ProductInfo> Product(const std::string& productId) const override {
        return Platform::ProductInfo{.ProductId = productId,
                                     .PriceText = "4,99 EUR",
                                     .Price = 4.99,
                                     .CurrencyCode = "eur",
                                     .StoreSpecificId = "sku-" + productId};
    }
    Task<Platform::ProductPurchase> Purchase(std::string) override { co_return {}; }
};

class AnalyticsCatalogue : public AnalyticsRecordsTest {
protected:
    AnalyticsCatalogue() {
        application = StartApplication();
        // The tables join the running application's locators.
        tables.emplace();
        // The hub writes its "Logged analytics event" lines only with the debug option on, and
        // several tests read them.
        Log::SetOptions(std::vector<std::string>{"debug"});
    }

    // Makes an activity whose definition is found through the tables. The definition is added
    // under nextId and the selection then takes the same number before it is raised, so the first
    // call uses 1 for both and the next call uses 2. Raising it earlier would leave the selection
    // pointing at an id that has no definition.
    Ref<IAdActivity> Activity(AdType type, std::string name) {
        const auto definition = tables->Add<AdActivityDefinition>(nextId, std::move(name));
        definition->AdType = type;
        auto activity = Make<IAdActivity>();
        activity->Definition = Selection<IAdActivityDefinition>(nextId++);
        return activity;
    }

    // The services are held by their general interface; the cast gives access to the list of
    // events that the local sink keeps.
    static Ref<Platform::LocalEventSink> Sink(const Ref<Platform::IEventSink>& sink) {
        return Cast<Platform::LocalEventSink>(sink);
    }

    // Optional so that the tables can be built in the constructor's body, after the application
    // has started. As a member of the derived class it is also destroyed before the application,
    // which the base class holds.
    std::optional<TestTables> tables;
    int64_t nextId = 1;
    const Ref<AnalyticsHubManager> hub = Make<AnalyticsHubManager>();
};

TEST_F(AnalyticsCatalogue, AnAdImpressionReportsTheMediationsFiguresWhenItHasThem) {
    const auto settings = tables->Add<GameSettingsDefinition>(100, "Settings");
    settings->AdjustAdRevenueManualLogging = true;
    const AdGameContext context{"shop", "chest", "main"};
    const auto usage = Sink(Platform::Services().UsageAnalytics);
    const auto attribution = Sink(Platform::Services().Attribution);
    // Events sent while the application started are dropped, so the counts below cover this test's
    // calls alone.
    usage->Events.clear();
    attribution->Events.clear();

    hub->LogAdImpression(Activity(AdType::RewardedVideo, "ShopChest"),
                         Platform::AdInfo{.AdUnitId = "unit-1",
                                          .NetworkName = "NetA",
                                          .Revenue = 0.0125,
                                          .AdFormat = "REWARDED",
                                          .Placement = "shop"},
                         AdWatchState::Completed, 31, context);
    const auto watched = Posted("AdWatched");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]->Category(), "Economics");
    // Revenue is recorded in millionths of the currency: 0.0125 times 1,000,000 is 12500.
    EXPECT_EQ(watched[0]->V3(), 12500);
    // The context holds "shop", "chest" and "main"; S1 carries the last of them.
    EXPECT_EQ(watched[0]->S1(), "main");
    EXPECT_EQ(watched[0]->S2(), "reward");
    EXPECT_EQ(watched[0]->S3(), "USD");
    EXPECT_THAT(DataOf(watched[0]), HasSubstr("\"completion_status\":\"completed\""));
    // No adapter version was given in the ad info, and the data says "unknown" instead of leaving
    // the key out.
    EXPECT_THAT(DataOf(watched[0]), HasSubstr("\"ad_adapter_version\":\"unknown\""));
    ASSERT_EQ(usage->Events.size(), 1u);
    EXPECT_EQ(usage->Events[0].first, "ad_impression");
    std::vector<std::string> keys;
    for (const auto& [key, value] : usage->Events[0].second) keys.push_back(key);
    // ElementsAre compares the order too, so moving a parameter in the hub fails here even if the
    // set of keys stays the same.
    EXPECT_THAT(keys, ElementsAre("ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"));
    EXPECT_EQ(attribution->Events.size(), 1u);

    // In the sandbox no revenue reaches the attribution service; the rest is unchanged.
    hub->sandbox = true;
    hub->LogAdImpression(Activity(AdType::RewardedVideo, "Revive"), Platform::AdInfo{.Revenue = 0.5},
                         AdWatchState::Completed, 30, context);
    // The attribution sink still holds only the first impression, while the usage sink has grown
    // from one event to two.
    EXPECT_EQ(attribution->Events.size(), 1u);
    EXPECT_EQ(usage->Events.size(), 2u);
}

TEST_F(AnalyticsCatalogue, AnAdImpressionWithoutTheMediationsReportOrActivity) {
    const auto usage = Sink(Platform::Services().UsageAnalytics);
    usage->Events.clear();
    // Without an activity the hub logs an error and posts no record; the call still returns
    // normally.
    hub->LogAdImpression(nullptr, std::nullopt, AdWatchState::Start, 0, {});
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("AdActivity parameter is null")));
    EXPECT_TRUE(Posted("AdWatched").empty());

    hub->LogAdImpression(Activity(AdType::Banner, "Bottom"), std::nullopt, AdWatchState::FailedToShow, 2, {},
                         Platform::ServiceError{.Code = 5, .Message = "no fill", .NetworkCode = 204});
    const auto watched = Posted("AdWatched");
    ASSERT_EQ(watched.size(), 1u);
    // With no report from the mediation the revenue is 0. S3 still says USD, but the data leaves
    // out ad_currency, so a reader can tell that the currency was not reported.
    EXPECT_EQ(watched[0]->V3(), 0);
    EXPECT_EQ(watched[0]->S2(), "interstitial");
    EXPECT_EQ(watched[0]->S3(), "USD");
    const std::string data = DataOf(watched[0]);
    EXPECT_THAT(data, Not(HasSubstr("ad_currency")));
    // The message and the network's code, 204, are joined into one text; the service's own code,
    // 5, is not part of the text checked here.
    EXPECT_THAT(data, HasSubstr("error: no fill; Network error: 204"));
    EXPECT_THAT(data, HasSubstr("\"completion_status\":\"failed_show\""));
    // Neither call had figures from the mediation, so the usage sink gets no ad_impression.
    EXPECT_TRUE(usage->Events.empty());
}

TEST_F(AnalyticsCatalogue, AccountEventsCarryTheRequestButNeverItsToken) {
    // The token has a text that is easy to find, so the checks below can prove that it is missing
    // from the records.
    const AccountAddLinkRequest link{
        .LoginInfo = {.LoginToken = {.Token = "secret-token", .HasPlatformLogin = false}, .VendorId = "device"},
        .AccountLink = AccountLink("google", "g-1")};
    hub->LogAccountLinked(link, AccountAddLinkResult::Success, std::nullopt);
    hub->LogAccountCreated({.VendorId = "device", .PlatformType = "Android"}, AccountCreateResult::Success,
                           AccountLoginInfo{.LoginToken = {.Token = "t", .HasPlatformLogin = true}, .VendorId = "v"});
    hub->LogAccountForgotten(link.LoginInfo, AccountForgetResult::LoginAgain);

    const auto linked = Posted("AccountLinked");
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0]->Category(), "System");
    // The link was logged with no login info, which gives -1 in V1 and an empty S2. The created
    // account below has one, so there V1 is 1 and S2 is that info's vendor id "v", not the
    // request's "device".
    EXPECT_EQ(linked[0]->V1(), -1);
    EXPECT_EQ(linked[0]->S1(), "Success");
    EXPECT_EQ(linked[0]->S2(), "");
    const std::string linkJson = linked[0]->GetValue(AnalyticsEvent::DATA_INDEX).ToString();
    // Finding the link's id shows that the request did reach the data, so the missing token is not
    // just the result of empty data.
    EXPECT_THAT(linkJson, HasSubstr("g-1"));
    EXPECT_THAT(linkJson, Not(HasSubstr("secret-token")));

    const auto created = Posted("AccountCreated");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->V1(), 1);
    EXPECT_EQ(created[0]->S2(), "v");

    const auto forgotten = Posted("AccountForgotten");
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(forgotten[0]->S1(), "LoginAgain");
    // DataOf returns an empty string when the data is no CustomTable, and a search for a missing
    // text would then pass for nothing. The field is therefore turned into text directly.
    EXPECT_THAT(forgotten[0]->GetValue(AnalyticsEvent::DATA_INDEX).ToString(), Not(HasSubstr("secret-token")));
}

TEST_F(AnalyticsCatalogue, StorePurchasesReportPriceAndCurrencyAndRevenueOutsideTheSandbox) {
    Platform::Services().Purchases = Make<PricedPurchases>();
    const auto attribution = Sink(Platform::Services().Attribution);
    attribution->Events.clear();
    auto chest = tables->Add<StoreItemDefinition>(9, "Chest");
    auto gems = tables->Add<StoreItemDefinition>(10, "GemPack");
    gems->InAppPurchaseDefinition = InAppPurchaseDefinition{.ProductId = "gems_1"};
    auto record = Make<StoreItem>();
    // One record serves both models, so V1 is 4 for either item; the definitions, 9 and 10, tell
    // them apart.
    record->Id = 4;
    const auto chestModel = Make<StoreItemModel>(record, chest);
    const auto gemsModel = Make<StoreItemModel>(record, gems);

    hub->LogShopPurchase(chestModel, true, Guid());
    hub->LogShopIAPPurchase(gemsModel, "order-7", Guid());
    // The sandbox is switched on between two otherwise equal purchases, so a difference between
    // them comes from the switch alone.
    hub->sandbox = true;
    hub->LogShopIAPPurchase(gemsModel, "order-8", Guid());

    const auto bought = Posted("StorePurchase");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]->Category(), "Payments");
    EXPECT_EQ(bought[0]->V1(), 4);
    EXPECT_EQ(bought[0]->V2(), 9);
    // The item bought here has no in-app purchase definition, so its record carries a price of 0.
    EXPECT_EQ(bought[0]->V3(), 0);
    EXPECT_EQ(bought[0]->V4(), 1);
    EXPECT_EQ(bought[0]->S1(), "Chest");

    const auto paid = Posted("StorePurchaseIAP");
    // Both purchases post a record; the sandbox holds back only the attribution event.
    ASSERT_EQ(paid.size(), 2u);
    // As with ad revenue, the price is in millionths: 4.99 becomes 4990000.
    EXPECT_EQ(paid[0]->V3(), 4990000);
    EXPECT_EQ(paid[0]->S2(), "gems_1");
    EXPECT_EQ(paid[0]->S3(), "EUR");
    EXPECT_EQ(paid[0]->S4(), "order-7");
    EXPECT_EQ(attribution->Events.size(), 1u) << "only the purchase outside the sandbox reports revenue";
}

TEST_F(AnalyticsCatalogue, ARuneChangeIsAlsoAGameTransactionItem) {
    const auto rune = tables->Add<RuneDefinition>(3, "Ember");
    const Guid transaction = Guid::NewGuid();
    // One call has two results: a RuneChange record in the pipeline and a "gti" event, which is
    // checked through the debug log.
    hub->LogRuneChange(rune, ItemTier::Rare, 2, GearChangeCause::Reward, GearChangeType::Earn, transaction);
    const auto changes = Posted("RuneChange");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->Category(), "Equip");
    EXPECT_EQ(changes[0]->V1(), static_cast<int64_t>(ItemTier::Rare));
    EXPECT_EQ(changes[0]->V2(), 2);
    EXPECT_EQ(changes[0]->S1(), "Earn");
    EXPECT_EQ(changes[0]->S2(), "Reward");
    EXPECT_EQ(changes[0]->S3(), "Ember");
    EXPECT_TRUE(log.Contains("Logged analytics event gti: "));
    EXPECT_TRUE(log.Contains("\"reference_context\":\"rarity rare\""));
    // The transaction's id links the item to the change that caused it, so it must be the id
    // passed in and not a new one.
    EXPECT_TRUE(log.Contains("\"transaction_id\":\"" + transaction.ToString() + "\""));
}

TEST_F(AnalyticsCatalogue, ATransactionItemLeavesOutTheOptionalsThatAreEmpty) {
    hub->LogGameTransactionItem("library", "Gold", "Gold", "currency", 5, "t-1", "reward", "reward");
    EXPECT_TRUE(log.Contains("Logged analytics event gti: "));
    // The log keeps growing during a test, so these absences have to be checked before the second
    // call writes the same keys.
    EXPECT_FALSE(log.Contains("reference_subtype"));
    EXPECT_FALSE(log.Contains("item_balance"));
    hub->LogGameTransactionItem("library", "Gold", "Gold", "currency", 5, "t-2", "reward", "reward", "Enemy", "", "",
                                0);
    EXPECT_TRUE(log.Contains("\"reference_subtype\":\"Enemy\""));
    // A balance of 0 is a value and is written; only a balance that was not passed is left out. An
    // empty context, by contrast, counts as missing.
    EXPECT_TRUE(log.Contains("\"item_balance\":0"));
    EXPECT_FALSE(log.Contains("reference_context"));
}

TEST_F(AnalyticsCatalogue, TheDataVariantBecomesTheSegment) {
    const auto context = Make<SegmentedContext>();
    // The context is registered before the hub is initialised and sets the variant, so that the
    // segment has somewhere to go.
    CommonLocator::Register<IGameContext>(context);
    hub->Initialize().Forget();
    // The hub picks its tests by key: "ab_test_", a name and this server's "production", in either
    // case. The value "_blue" loses its underscore and becomes the segment, and the first piece of
    // its meta text, "exp-9", the experiment. The shop's meta text has five pieces, of which the
    // last two become the variants.
    Platform::Services().RemoteValues->SetDefaults({{"ab_test_data_production", "_blue"},
                                                    {"ab_test_data_production_meta", "exp-9|2025-01-01|colours"},
                                                    {"AB_TEST_shop_PRODUCTION", "x"},
                                                    {"AB_TEST_shop_PRODUCTION_meta", "e|d|s|big|small"},
                                                    {"ab_test_shop_develop", "y"}});
    const auto step = hub->SetDataVariant();
    // The step needs frames to go on. The limit of 200 turns a step that does not finish into a
    // failed assertion instead of a test that hangs.
    for (int frame = 0; frame < 200 && !step.IsCompleted(); frame++) FrameWaits::RunFrame();
    ASSERT_TRUE(step.IsCompleted());
    EXPECT_EQ(context->segment, "blue");
    EXPECT_EQ(context->experiment, "exp-9");
    EXPECT_EQ(hub->GetVariants(), (std::vector<std::string>{"big", "small"}));
    // The shop's meta text is reported as unreadable, yet its variants were kept and its test is
    // still counted below.
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("Failed to parse meta data: \"e|d|s|big|small\"")));
    const auto toggles = Posted("RemoteConfigABTest");
    EXPECT_EQ(toggles.size(), 2u) << "the develop test is not this server's";
}

}  // namespace
}  // namespace Tarnwick
