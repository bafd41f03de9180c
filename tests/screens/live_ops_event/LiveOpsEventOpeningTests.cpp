#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/core/CommonLocator.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/battle_pass/BattlePassRewardController.h"
#include "support/play/PlayedGame.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

class LiveEventOpening : public PlayedGame {};

// Short of the chest's price, its button looks disabled; a tap on it still says what is missing, and opens nothing.
TEST_F(LiveEventOpening, TheChestsButtonLooksDisabledShortOfItsPriceAndSaysSoWhenTapped) {
    PlayTheTutorial();
    Play({"level 9", "until LiveOpsEvent 10", "tap LiveOpsEvent", "until LiveOpsEventState 10", "wait 2"});
    const auto buttons = Inspector::FindByName("Chest/Open");
    ASSERT_FALSE(buttons.empty());
    const auto button = buttons[0]->GetSceneObject()->GetComponent<UIButton>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->LooksDisabled()) << "No candies for the chest";
    Play({"tap Chest/Open", "wait 0.5"});
    EXPECT_FALSE(Inspector::FindByNameOrText("Not enough resources").empty());
    Play({"until LiveOpsEventState 5"});
}

}  // namespace
}  // namespace Tarnwick
