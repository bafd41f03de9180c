#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "game/widgets/RewardData.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"

namespace Tarnwick {
namespace {

class ShopChestTest : public WindowsTest {};

TEST_F(ShopChestTest, TheChestRevealsItsGemsFirstAndTheClaimClosesIt) {
    const auto reward = Make<IGameReward>();
    reward->Currencies = {Coins(Gold, 500), Coins(Gems, 30)};
    reward->GearItems = {Make<IGearItem>()};
    Open("ShopChestWindow", Box(Make<ShopChestParameter>(reward, std::string("Safe"))));
    StepSeconds(0.5f);
    const auto view = Showing<ShopChestWindowView>();
    ASSERT_TRUE(view);
    const auto shown = view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>();
    ASSERT_EQ(shown.size(), 1u) << "Only the first entry is revealed.";
    ASSERT_TRUE(shown.front()->CurrencyDefinition());
    EXPECT_EQ(shown.front()->CurrencyDefinition()->Id, Gems);
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("shop_chest_window");

    TapAndSettle("Chest");
    EXPECT_FALSE(view->SkipButton->GetSceneObject()->IsActiveSelf());
    TapAndSettle("ClaimButton");
    EXPECT_NE(Top(), "ShopChestWindow");
    TakeErrors();
}

TEST_F(ShopChestTest, AChestOfASkinShowsItsCardAndTheClaimClosesIt) {
    tables.Add<SkinDefinition>(2, "Ashen")->CardIcon = "Model:NecromancerAshen";
    const auto reward = Make<IGameReward>();
    reward->Skins = {2};
    Open("ShopChestWindow", Box(Make<ShopChestParameter>(reward, std::string("Safe"))));
    StepSeconds(0.5f);
    const auto view = Showing<ShopChestWindowView>();
    ASSERT_TRUE(view->Skin->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(view->Skin->DefinitionId(), 2);
    EXPECT_FALSE(view->Skin->BuyButton->GetSceneObject()->IsActiveSelf()) << "A card bare of the wardrobe's controls.";
    EXPECT_TRUE(view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>().empty());
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("shop_chest_window_skin");
    TapAndSettle("ClaimButton");
    EXPECT_NE(Top(), "ShopChestWindow");
}

TEST(ShopChestRewards, GemsThenGoldThenGearThenTheRest) {
    TestTables tables;
    const auto reward = Make<IGameReward>();
    const auto make = [](int64_t currency) {
        const auto transaction = Make<CurrencyTransactionDefinition>();
        transaction->CurrencyDefinitionId = currency;
        transaction->Amount = 1;
        return transaction;
    };
    reward->Currencies = {make(7), make(1), make(2)};
    reward->GearItems = {Make<IGearItem>()};
    const auto entries = ShopChestWindowViewController::ListOf(*reward, 1, 2);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].transaction->DefinitionId(), 2);
    EXPECT_EQ(entries[1].transaction->DefinitionId(), 1);
    EXPECT_TRUE(entries[2].gearItem);
    EXPECT_EQ(entries[3].transaction->DefinitionId(), 7);
}

}  // namespace
}  // namespace Tarnwick
