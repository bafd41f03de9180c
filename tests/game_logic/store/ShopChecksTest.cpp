#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game_logic/definitions/Module.h"
#include "game_logic/shop/Module.h"
#include "game_logic/shop/shared/ShopChecks.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/Module.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/assets/Content.h"
#include "runtime/Json.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ShopChecks : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameDefinitions();
        RegisterStoreTypes();
        RegisterShopTypes();
    }

    // No content: a fault names the table instead of a file.
    ShopChecks() {
        std::filesystem::create_directories(root);
        Content::SetRoot(root);
        Add<StoreItemDefinition>(
            R"({"Id":1,"Name":"Gold","InGamePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":50}]})");
        Add<StoreItemDefinition>(R"({"Id":2,"Name":"Gems"})");
        Add<StoreDefinition>(R"({"Id":5,"Name":"Recharge","OrderedItems":[{"DefinitionId":1}]})");
    }
    ~ShopChecks() override { Content::SetRoot({}); }

    template <class TRow>
    void Add(std::string_view json) {
        rows[TypeOf<TRow>().Name()].push_back(FromJson<TRow>(json));
    }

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
    EXPECT_THAT(CheckShop(rows),
                ElementsAre(HasSubstr("StoreLayoutDefinition Tab: the category Daily offers Gems, which its store "
                                      "Recharge does not hold")));

    rows.clear();
    Add<StoreItemDefinition>(
        R"({"Id":1,"Name":"Cart","InGamePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":250}],
        "InGameSalePrice":[{"CurrencyDefinitionId":{"DefinitionId":2},"Amount":300}]})");
    EXPECT_THAT(CheckShop(rows),
                ElementsAre(HasSubstr("StoreItemDefinition Cart: InGameSalePrice is shown but never")));
}

}  // namespace
}  // namespace Tarnwick
