#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Inspector.h"
#include "support/play/PlayedGame.h"

namespace Tarnwick {
namespace {

class TutorialHands : public PlayedGame {
protected:
    /// Every hand that shows is drawn whole and over each of the cards that it reaches into, and reaches into one.
    static void ExpectHandsInFrontOf(std::string_view cards, size_t hands) {
        const auto shown = Inspector::FindByName("TutorialPointer/Hand");
        EXPECT_EQ(shown.size(), hands);
        const auto faces = Inspector::FindByName(cards);
        ASSERT_FALSE(faces.empty()) << cards;
        for (const auto& hand : shown) {
            const auto seen = Inspector::SeenArea(*hand->GetSceneObject());
            ASSERT_TRUE(seen);
            // A pixel of rounding aside, the whole hand shows: no card and no reel that holds one cuts it.
            const Rect whole = hand->GetScreenRect();
            EXPECT_GE(seen->width * seen->height, whole.width * whole.height * 0.98f) << "A hand is cut off";
            int reached = 0;
            for (const auto& face : faces) {
                if (!hand->GetScreenRect().Overlaps(face->GetScreenRect())) continue;
                ++reached;
                EXPECT_TRUE(Inspector::IsDrawnOver(*hand->GetSceneObject(), *face->GetSceneObject()))
                    << "A hand lies behind " << cards;
            }
            EXPECT_GT(reached, 0) << "A hand beside the cards";
        }
    }
};

// The first battle's first skill choice points at two of its cards, and the upgrade yard's first pick at its three:
// each hand whole and in front of the card that it points at, where the yard's reels cut all of it but the fingertip.
TEST_F(TutorialHands, StandInFrontOfTheCardsThatTheyPointAt) {
    Play({"autoplay SkillWindow 120", "wait 1"});
    ExpectHandsInFrontOf("Cards/Face", 2);
    Play({"autoplay UpgradeyardPickWindow 600", "wait 2"});
    ExpectHandsInFrontOf("Reels/Item", 3);
}

}  // namespace
}  // namespace Tarnwick
