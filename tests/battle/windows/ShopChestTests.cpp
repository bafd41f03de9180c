/*
 * Opens the shop's chest window with a reward and follows it from the shut chest to the claim. The
 * window tests read the view for what the chest pays, tap the chest to skip the opening, and check
 * where the claim leads: on to the reward window, or simply away from the chest when it paid a
 * skin. Animation is judged by stepping time and reading the animator's state and progress. The
 * last test calls the function that lists a reward's entries directly, without a window, and pins
 * their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "game/widgets/RewardData.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "platform/toolkit/Canvas.h"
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
    // Once the chest has opened.
    StepSeconds(2);
    const auto view = Showing<ShopChestWindowView>();
    ASSERT_TRUE(view);
    const auto shown = view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>();
    ASSERT_EQ(shown.size(), 3u) << "Gems, gold and the gear all show.";
    // Texts are gathered from every label of every reward, empty ones left out. The gear may add
    // texts of its own, hence the check for a superset and not for equality.
    std::vector<std::string> amounts;
    for (const auto& widget : shown) {
        for (const auto& label : widget->GetSceneObject()->FindAllInChildren<Label>()) {
            if (!label->GetText().empty()) amounts.push_back(label->GetText());
        }
    }
    EXPECT_THAT(amounts, testing::IsSupersetOf({"x15", "x400"}));
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("shop_chest_window");

    TapAndSettle("Chest/Skip");
    EXPECT_FALSE(view->SkipButton->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(view->ChestImage->GetSceneObject()->IsActiveInHierarchy()) << "The skip goes, and the chest stays.";
    TapAndSettle("ClaimButton");
    EXPECT_EQ(Top(), "RewardWindow");
    TakeErrors();
}

TEST_F(ShopChestTest, AChestOfASkinShowsItsCardAndTheClaimClosesIt) {
    // The definition is added before the window opens, so that skin 2 can be found when its card
    // is shown.
    tables.Add<SkinDefinition>(2, "Ashen")->CardIcon = "Model:NecromancerAshen";
    const auto reward = Make<IGameReward>();
    reward->Skins = {2};
    Open("ShopChestWindow", Box(Make<ShopChestParameter>(reward, std::string("Safe"))));
    StepSeconds(2);
    const auto view = Showing<ShopChestWindowView>();
    ASSERT_TRUE(view->Skin->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(view->Skin->DefinitionId(), 2);
    EXPECT_FALSE(view->Skin->BuyButton->GetSceneObject()->IsActiveSelf()) << "A card bare of the wardrobe's controls.";
    // The card alone stands for the skin: a reward of nothing else leaves the reward area without
    // a single item.
    EXPECT_TRUE(view->RewardArea->GetSceneObject()->FindAllInChildren<RewardItemWidget>().empty());
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("shop_chest_window_skin");
    TapAndSettle("ClaimButton");
    EXPECT_NE(Top(), "ShopChestWindow");
}

// The chest opens at the window's speed: it starts shut at 1, what it pays and the claim still to come, and a tap on it
// runs the rest of the opening at once. The next chest, on the view kept from this one, starts shut again at 1.
TEST_F(ShopChestTest, TheChestOpensAtTheWindowsSpeedAndATapOnItRunsTheOpeningToItsEnd) {
    const auto reward = Make<IGameReward>();
    reward->Currencies = {Coins(Gold, 400)};
    // Called once for each chest with the same reward, and returns the view so that the two
    // openings can be compared.
    const auto open = [&] {
        Open("ShopChestWindow", Box(Make<ShopChestParameter>(reward, std::string("ChristmasChest"))));
        return Showing<ShopChestWindowView>();
    };
    const auto view = open();
    ASSERT_TRUE(view);
    const auto state = [&] { return view->Animator->GetCurrentState(); };
    const auto rewards = view->RewardArea->GetSceneObject()->GetComponent<CanvasGroup>();
    ASSERT_TRUE(state().IsName("Opening"));
    const float length = state().Clip->Length;
    EXPECT_EQ(view->Animator->GetFloat(ShopChestWindowViewController::Speed), 1);
    // The opening may already have moved on while the window was being opened, so progress is
    // measured from here and not from zero.
    const float startedAt = state().NormalizedTime;
    StepSeconds(0.3f);
    // Normalized time is a share of the clip, and multiplying by the clip's length turns it into
    // seconds. At speed 1 the 0.3 seconds stepped come out as 0.3; at speed 2 they would come out
    // as 0.6.
    EXPECT_NEAR((state().NormalizedTime - startedAt) * length, 0.3f, 0.02f) << "At speed 1.";
    EXPECT_LT(rewards->Alpha, 0.5f) << "What it pays shows once it has opened.";
    EXPECT_FALSE(Inspector::TapPointFor("ClaimButton")) << "And so does the claim.";

    Tap("Chest/Skip");
    // Two frames are far too short for the opening to end by itself, so the opened state here is
    // owed to the tap.
    Step(2);
    EXPECT_TRUE(state().IsName("Opened"));
    EXPECT_EQ(rewards->Alpha, 1);
    EXPECT_EQ(view->RewardArea->GetLocalScale(), Vector3::One);
    EXPECT_TRUE(Inspector::TapPointFor("ClaimButton"));
    StepSeconds(0.5f);
    Screenshot("shop_chest_window_frost");
    TapAndSettle("ClaimButton");
    ASSERT_NE(Top(), "ShopChestWindow");

    // The same view object comes back, so whatever the first chest left on it, such as the opened
    // state and the hidden skip button, has to be reset.
    ASSERT_EQ(open(), view);
    EXPECT_TRUE(state().IsName("Opening")) << "The next chest starts shut.";
    EXPECT_EQ(view->Animator->GetFloat(ShopChestWindowViewController::Speed), 1);
    EXPECT_TRUE(view->SkipButton->GetSceneObject()->IsActiveSelf());
    int frames = 0;
    // The comma operator counts the frame before the state is tested, so the frame that reaches
    // the opened state is included. Divided by 60 frames a second, the count gives seconds to
    // compare with the clip's length.
    ASSERT_TRUE(StepUntil([&] { return ++frames, state().IsName("Opened"); }, 3));
    EXPECT_NEAR(frames / 60.0f, length, 0.5f) << "Opened by itself, at speed 1.";
    EXPECT_EQ(rewards->Alpha, 1);
}

// What a chest pays, as the reward window lists it: its runes too, which a chest's list left out.
TEST(ShopChestRewards, EverythingThatTheRewardPaysInTheRewardWindowsOrder) {
    // Kept for its lifetime alone, as no later line names it; this test has no fixture to hold the
    // tables.
    TestTables tables;
    const auto reward = Make<IGameReward>();
    const auto make = [](int64_t currency) {
        const auto transaction = Make<CurrencyTransactionDefinition>();
        transaction->CurrencyDefinitionId = currency;
        transaction->Amount = 1;
        return transaction;
    };
    // Entered as 7, 1, 2, which is not the order expected back, so a list that merely copied the
    // input would fail.
    reward->Currencies = {make(7), make(1), make(2)};
    reward->GearItems = {Make<IGearItem>()};
    reward->Runes = {RuneReward{.RuneDefinitionId = 4, .Amount = 2}};
    reward->Xp = 20;
    const auto entries = ShopChestWindowViewController::ListOf(*reward, 1, 2);
    // One for experience, three currencies, one gear item and two for the rune, since an amount of
    // 2 is listed as two entries. Currency 2, the last argument, precedes currency 1, and currency
    // 7, named by neither argument, goes to the end.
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
