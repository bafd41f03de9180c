/*
 * Feeds hand-written shop tables to CheckShop and compares the list of faults it returns. The
 * fixture registers the types once, points the content root at a folder of its own and keeps the
 * rows in memory, grouped by type name. Each test adds or replaces rows as JSON and then expects
 * either no fault or exactly one with a given text. The last test goes through a table of offers
 * whose ribbons match or contradict their prices.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "game_logic/definitions/Module.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/shop/Module.h"
#include "game_logic/shop/shared/ShopChecks.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/assets/Content.h"
#include "runtime/Format.h"
#include "runtime/Json.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Holds the smallest shop that a layout can refer to: two items and one store. Tests add a layout
// to it, or clear the rows and build their own.
class ShopChecks : public testing::Test {
protected:
    // Runs once before the first fixture is constructed, so the types are registered by the time a
    // constructor parses its rows.
    static void SetUpTestSuite() {
        RegisterGameDefinitions();
        RegisterStoreTypes();
        RegisterShopTypes();
    }

    // No content: a fault names the table instead of a file.
    ShopChecks() {
        std::filesystem::create_directories(root);
        Content::SetRoot(root);
        // Gold has a price and is in store 5, while Gems has no price and is in no store. The
        // tests below use the first as a valid offer and the second as a misplaced one.
        Add<StoreItemDefinition>(
            R"({"Id":1,"Name":"Gold","InGamePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":50}]})");
        Add<StoreItemDefinition>(R"({"Id":2,"Name":"Gems"})");
        Add<StoreDefinition>(R"({"Id":5,"Name":"Recharge","OrderedItems":[{"DefinitionId":1}]})");
    }
    // The root is static state shared with other tests in the process, so it is reset here.
    ~ShopChecks() override { Content::SetRoot({}); }

    // Appends to the list of the row's type, so a second row of the same type joins the first and
    // does not replace it. Only clearing the rows starts afresh.
    template <class TRow>
    void Add(std::string_view json) {
        rows[TypeOf<TRow>().Name()].push_back(FromJson<TRow>(json));
    }

    // Takes one or more JSON objects separated by commas and without brackets, since the text is
    // spliced straight into the Items array of a single block.
    void AddLayout(std::string_view offered) {
        Add<StoreLayoutDefinition>(std::string(R"({"Id":3,"Name":"Tab","Categories":[{"CategoryName":"Daily",
            "Store":{"DefinitionId":5},"Elements":[{"$type":"SmallItemBlock","Items":[)") +
                                   std::string(offered) + "]}]}]}");
    }

    Quorvel::BakedRows rows;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "shop_checks";
};

TEST_F(ShopChecks, PassACategoryThatSellsItsStoresItems) {
    AddLayout(R"({"ItemDefinition":{"DefinitionId":1}})");
    EXPECT_THAT(CheckShop(rows), IsEmpty());
}

TEST_F(ShopChecks, NameAnItemOutsideItsCategorysStoreAndASalePriceThatIsNeverCharged) {
    AddLayout(R"({"ItemDefinition":{"DefinitionId":1}},{"ItemDefinition":{"DefinitionId":2}})");
    // ElementsAre with one matcher demands exactly one fault, so this also shows that Gold,
    // offered in the same block, raises none.
    EXPECT_THAT(CheckShop(rows),
                ElementsAre(HasSubstr("StoreLayoutDefinition Tab: the category Daily offers Gems, which its store "
                                      "Recharge does not hold")));

    // Drops the fixture's rows too, so the cart stands without a store or layout. Its sale price
    // of 300 lies above its normal price of 250 in the same currency, which is what gets reported.
    rows.clear();
    Add<StoreItemDefinition>(
        R"({"Id":1,"Name":"Cart","InGamePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":250}],
        "InGameSalePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":300}]})");
    EXPECT_THAT(CheckShop(rows),
                ElementsAre(HasSubstr("StoreItemDefinition Cart: InGameSalePrice is shown but never")));
}

// A ribbon says how much less an offer costs than the same bought apart, to the nearest whole percent: the parts of a
// take-a-pick offer beside it, or a plain pack of the same reward in its block, or else sold loose elsewhere in the
// shop, as the rotating offers are read against the recharge's packs. Offers without priced parts are not read.
TEST_F(ShopChecks, ASaleRibbonAgreesWithThePricesItStandsOver) {
    // Doubled braces are literal braces to Format; only the numbered ones are filled in.
    const auto priced = [](int id, std::string_view name, int gems, int table) {
        return Format(R"({{"Id":{0},"Name":"{1}","InGamePrice":[{{"CurrencyDefinitionId":{{"DefinitionId":2}},
            "Amount":{2}}}],"RewardTable":{{"DefinitionId":{3}}}}})",
                      id, name, gems, table);
    };
    // Min and Max are equal and the probability is 1, so the table stands for one fixed amount of
    // gold and a price for each piece can be worked out.
    const auto goldTable = [](int id, int gold) {
        return Format(R"({{"Id":{0},"Name":"Gold{1}","RewardRowDefinitions":[{{"Reference":{{"Type":"Currency",
            "SelectionDefinition":{{"DefinitionId":1}}}},"Min":{1},"Max":{1},"Probability":1}}]}})",
                      id, gold);
    };
    // Items 11 to 13 are the parts and 14 is the whole, which carries the ribbon under test.
    const auto upsell = [](std::string_view ribbon) {
        return Format(R"({{"$type":"UpsellCollectionBlock","StoreItems":[{{"ItemDefinition":{{"DefinitionId":11}}}},
            {{"ItemDefinition":{{"DefinitionId":12}}}},{{"ItemDefinition":{{"DefinitionId":13}}}}],
            "BuyAllItem":{{"ItemDefinition":{{"DefinitionId":14}},{0}}}}})",
                      ribbon);
    };
    // The sack, 15, is the plain pack; the cart, 16, is the one with the ribbon.
    const auto packs = [](std::string_view ribbon) {
        return Format(R"({{"$type":"SmallItemBlockExtended","Items":[{{"ItemDefinition":{{"DefinitionId":15}}}},
            {{"ItemDefinition":{{"DefinitionId":16}},{0}}}]}})",
                      ribbon);
    };
    // The cart on its own as a rotating offer, with the sack sold loose in a block of its own.
    const auto rotating = [](std::string_view ribbon) {
        return Format(R"({{"$type":"LargeTimerDrivenCollectionBlock","Hours":6,"StoreItems":[{{"ItemDefinition":
            {{"DefinitionId":16}},{0}}}]}},{{"$type":"SmallItemBlock","Items":[{{"ItemDefinition":
            {{"DefinitionId":15}}}}]}})",
                      ribbon);
    };
    struct Case {
        std::string block;
        std::string fault;  // Empty: none.
    };
    // The three parts cost 100 + 150 + 80 = 330, and 270 is 18.2% less, so 18 is right and 22 is
    // not. Six sacks hold the cart's 6000 gold and cost 6 x 50 = 300, and 250 is 16.7% less, which
    // rounds to 17. Ribbons with a tag in place of a number give nothing to compare and raise no
    // fault.
    const std::vector<Case> cases = {
        {upsell(R"("OptionalSaleValue":18)"), ""},
        {upsell(R"("OptionalSaleValue":22)"),
         "the category Daily: All costs 270 against 330 for its parts apart: that is 18% off, where its ribbon says "
         "22%"},
        {upsell(R"("OptionalSaleTag":"Shop/OptionalSaleTag/BestValue")"), ""},
        {packs(R"("Sale":{"SaleValue":17})"), ""},
        {packs(R"("Sale":{"SaleValue":20})"),
         "the category Daily: Cart sells 6000 for 250, and Sack beside it 1000 for 50: that is 17% off, where its "
         "ribbon says 20%"},
        {packs(R"("Sale":{"SaleTag":"Shop/OptionalSaleTag/BestValue"})"), ""},
        {rotating(R"("OptionalSaleValue":17)"), ""},
        {rotating(R"("OptionalSaleValue":40)"),
         "the category Daily: Cart sells 6000 for 250, and Sack in the shop 1000 for 50: that is 17% off, where its "
         "ribbon says 40%"},
    };
    for (const Case& each : cases) {
        // Removes the fixture's rows and those of the previous case; otherwise rows with the same
        // ids would pile up.
        rows.clear();
        // The first four share reward table 21, so the upsell cases turn on prices alone, while
        // Sack and Cart differ in both price and gold.
        for (const auto& [id, name, gems, table] :
             std::vector<std::tuple<int, std::string, int, int>>{{11, "Gold", 100, 21},
                                                                 {12, "Keys", 150, 21},
                                                                 {13, "Energy", 80, 21},
                                                                 {14, "All", 270, 21},
                                                                 {15, "Sack", 50, 22},
                                                                 {16, "Cart", 250, 23}}) {
            Add<StoreItemDefinition>(priced(id, name, gems, table));
        }
        Add<RewardTableDefinition>(goldTable(21, 5000));
        Add<RewardTableDefinition>(goldTable(22, 1000));
        Add<RewardTableDefinition>(goldTable(23, 6000));
        // The store holds all six items, because an offer from outside it would add a fault of its
        // own and spoil the count of exactly one.
        Add<StoreDefinition>(R"({"Id":5,"Name":"Offers","OrderedItems":[{"DefinitionId":11},{"DefinitionId":12},
            {"DefinitionId":13},{"DefinitionId":14},{"DefinitionId":15},{"DefinitionId":16}]})");
        Add<StoreLayoutDefinition>(
            R"({"Id":3,"Name":"Tab","Categories":[{"CategoryName":"Daily","Store":{"DefinitionId":5},"Elements":[)" +
            each.block + "]}]}");
        // A right ribbon must leave the list empty. A wrong one must give a single fault
        // containing the text, and the block is printed to tell which case failed.
        if (each.fault.empty()) {
            EXPECT_THAT(CheckShop(rows), IsEmpty()) << each.block;
        } else {
            EXPECT_THAT(CheckShop(rows), ElementsAre(HasSubstr(each.fault))) << each.block;
        }
    }
}

}  // namespace
}  // namespace Tarnwick
