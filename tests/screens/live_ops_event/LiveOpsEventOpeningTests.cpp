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

// The event's pass opens on the stage in progress, its row whole in the short list under the header, and no row cut
// at the list's top edge: there the row above it hung half out of sight.
TEST_F(LiveEventOpening, TheStageInProgressStandsWholeInTheListAndNoRowIsCutAtItsTop) {
    PlayTheTutorial();
    Play({"level 9", "until LiveOpsEvent 10", "tap LiveOpsEvent", "until LiveOpsEventState 10", "wait 2"});
    if (const char* folder = std::getenv("TARNWICK_SHOTS"))
        Play({"shot " + std::string(folder) + "/live_event_opening.png"});
    const auto lists = Inspector::FindByName("Pass/List");
    ASSERT_FALSE(lists.empty());
    const Rect list = lists[0]->GetScreenRect();
    const auto track = SceneNode::FindAnywhere<BattlePassRewardController>();
    ASSERT_TRUE(track);
    const auto model = CommonLocator::Get<IBattlePassApi>()->GetModel(BattlePassExtensions::LiveOpsEvent);
    ASSERT_TRUE(model);
    const auto points = CommonLocator::Get<ICurrencyApi>()
                            ->GetCurrencyByDefinitionId(model->Definition->PointsCurrencyDefinition.DefinitionId)
                            ->Amount;
    const auto stage = track->GetPosition(*model, points);
    ASSERT_TRUE(stage);
    const auto inside = [&](Rect row) {
        return row.y >= list.y - 0.5f && row.y + row.height <= list.y + list.height + 0.5f;
    };
    EXPECT_TRUE(inside(stage->GetScreenRect())) << "The stage in progress stands whole in view";
    for (const auto& [index, widget] : track->StageWidgets()) {
        const Rect row = RectTransform::Of(*widget->GetSceneObject())->GetScreenRect();
        const bool cutAtTheTop =
            row.y < list.y + list.height - 0.5f && row.y + row.height > list.y + list.height + 0.5f;
        EXPECT_FALSE(cutAtTheTop) << "Stage " << index + 1 << " is cut at the list's top edge";
    }
}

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
