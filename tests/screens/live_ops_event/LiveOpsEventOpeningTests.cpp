#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "framework/core/CommonLocator.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Inspector.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Traversal.h"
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

// Every reward of the event's track stands on its tile, the one that may be claimed and those not reached yet alike,
// and the track opens with the reward that may be claimed at its top: the list's edge cuts no amount, where the list
// centred on the bar's handle cut the ticket's "1" at its foot.
TEST_F(LiveEventOpening, EveryRewardStandsOnItsTileAndTheTrackOpensCuttingNoAmount) {
    PlayTheTutorial();
    Play({"level 9", "until LiveOpsEvent 10", "tap LiveOpsEvent", "until LiveOpsEventState 10", "wait 2"});
    const auto track = SceneNode::FindAnywhere<BattlePassRewardController>();
    ASSERT_TRUE(track);
    struct Shown {
        Rect Seen;
        Rect Whole;
        float Alpha;
    };
    std::map<const RectTransform*, Shown> shown;
    TraverseInterface(TraversalFor::Drawing, [&](RectTransform& rect, const Appearance& appearance) {
        shown[&rect] = {appearance.Seen(rect.GetRect()), BoundsOf(rect.GetRect(), appearance.ToScreen),
                        appearance.Alpha};
        return true;
    });
    const auto covers = [](Rect tile, Rect reward) {
        const Rect both = tile.Intersection(reward);
        return both.width * both.height >= 0.9f * reward.width * reward.height;
    };
    int amountsSeen = 0;
    for (const auto& [index, widget] : track->FreeWidgets()) {
        // Rows far out of sight are not drawn at all.
        if (!shown.contains(RectTransform::Of(*widget))) continue;
        const Rect reward = RectTransform::Of(*widget)->GetScreenRect();
        bool tiled = false;
        for (const auto& image : widget->GetSceneObject()->FindAllInChildren<Image>()) {
            const auto found = shown.find(RectTransform::Of(*image));
            if (found != shown.end() && found->second.Alpha >= 0.5f && covers(found->second.Whole, reward))
                tiled = true;
        }
        EXPECT_TRUE(tiled) << "The reward of stage " << index + 1 << " stands on no tile";
        // The amount's line stands at the foot of its label, which fills the tile.
        const auto label = widget->GetTransform()->Find("Amount")->GetSceneObject()->GetComponent<Label>();
        const RectTransform& labelRect = *RectTransform::Of(*label);
        const auto amount = shown.find(&labelRect);
        ASSERT_NE(amount, shown.end());
        Rect line = amount->second.Whole;
        line.height *= label->GetPreferredHeight(labelRect.GetWidth()) / labelRect.GetHeight();
        const Rect seen = line.Intersection(amount->second.Seen);
        if (seen.IsEmpty()) continue;
        ++amountsSeen;
        EXPECT_EQ(seen, line) << "The amount of stage " << index + 1 << " is cut";
    }
    EXPECT_GE(amountsSeen, 2) << "The reward that may be claimed and the next show their amounts";
}

}  // namespace
}  // namespace Tarnwick
