#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "game/widgets/RewardData.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/toolkit/Label.h"

namespace Tarnwick {
namespace {

class ShopChestTest : public WindowsTest {};

// The frost chest pays gems and gold: the chest shows both, and the reward window after the claim both again.
TEST_F(ShopChestTest, TheChestShowsEverythingItPaysAndTheClaimGoesOnToTheRewardWindow) {
    const auto reward = Make<IGameReward>();
    reward->Currencies = {Coins(Gold, 400), Coins(Gems, 15)};
    reward->GearItems = {Make<IGearItem>()};
    Open("ShopChestWindow", Box(Make<ShopChestParameter>(reward, std::string("Safe"))));
    StepSeconds(0.5f);
    const auto view = Showing<ShopChestWindowView>();
    ASSERT_TRUE(view);
    const auto shown = view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>();
    ASSERT_EQ(shown.size(), 3u) << "Gems, gold and the gear all show.";
    std::vector<std::string> amounts;
    for (const auto& widget : shown) {
        for (const auto& label : widget->GetSceneObject()->FindAllInChildren<Label>()) {
            if (!label->GetText().empty()) amounts.push_back(label->GetText());
        }
    }
    EXPECT_THAT(amounts, testing::IsSupersetOf({"x15", "x400"}));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("shop_chest_window");

    TapAndSettle("Chest");
    EXPECT_FALSE(view->SkipButton->GetSceneObject()->IsActiveSelf());
    TapAndSettle("ClaimButton");
    EXPECT_EQ(Top(), "RewardWindow");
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

// What a chest pays, as the reward window lists it: its runes too, which a chest's list left out.
TEST(ShopChestRewards, EverythingThatTheRewardPaysInTheRewardWindowsOrder) {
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
    reward->Runes = {RuneReward{.RuneDefinitionId = 4, .Amount = 2}};
    reward->Xp = 20;
    const auto entries = ShopChestWindowViewController::ListOf(*reward, 1, 2);
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].xp, 20);
    EXPECT_EQ(entries[1].transaction->DefinitionId(), 2);
    EXPECT_EQ(entries[2].transaction->DefinitionId(), 1);
    EXPECT_TRUE(entries[3].gearItem);
    EXPECT_EQ(entries[4].runeReward->RuneDefinitionId, 4);
    EXPECT_EQ(entries[5].runeReward->RuneDefinitionId, 4);
    EXPECT_EQ(entries[6].transaction->DefinitionId(), 7);
}

}  // namespace
}  // namespace Tarnwick
