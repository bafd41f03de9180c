/*
 * Checks the lookup between features and their name keys, and the overlay that announces a
 * feature. The overlay tests play it directly and step the frames by hand: a feature of None must
 * end without showing, while a real one shows, takes a tap and hides again. Its returned task
 * tells when it is over.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "screens/main/MainState.h"
#include "screens/main/UnlockOverlays.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/elements/Module.h"
#include "ui/extension/Lockables.h"

namespace Tarnwick {
namespace {

// A feature without an entry comes back as None with an empty name, yet asking for None itself
// gives a name, so the empty name marks the miss. A key must match whole: "Shop" alone finds
// nothing.
TEST(UnlockableTranslator, FindsAFeatureByItsMemberOrItsExactNameKey) {
    EXPECT_EQ(UnlockableTranslator::Translate(Unlockable::Shop).name, "UI/Features/Shop");
    EXPECT_EQ(UnlockableTranslator::Translate(Unlockable::None).name, "UI/Features/Premium");
    EXPECT_EQ(UnlockableTranslator::Translate(Unlockable::Library).unlockable, Unlockable::None);
    EXPECT_TRUE(UnlockableTranslator::Translate(Unlockable::Library).name.empty());
    EXPECT_EQ(UnlockableTranslator::Translate("UI/Features/Shop").unlockable, Unlockable::Shop);
    EXPECT_EQ(UnlockableTranslator::Translate("Shop").unlockable, Unlockable::None);
}

class UnlockOverlay : public UiTest {
protected:
    UnlockOverlay() { RegisterMainScreen(); }

    AppServices services;
};

TEST_F(UnlockOverlay, AFeatureWithoutAButtonShowsItsIconAndWaitsForTheTapThenHides) {
    const auto overlay = Show("FeatureUnlockOverlay")->GetComponent<FeatureUnlockOverlay>();
    // Hidden beforehand, so that the check below proves Play did not switch it on.
    overlay->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(overlay->Play(UnlockableFeatureData{}, false).IsCompleted()) << "It ends at once";
    EXPECT_FALSE(overlay->GetSceneObject()->IsActiveSelf()) << "A feature of None shows nothing";

    const auto play =
        overlay->Play(UnlockableFeatureData{"Feature/Idle", "Screen_Idle", Unlockable::Idle, nullptr}, false);
    StepSeconds(0.2f);
    EXPECT_FALSE(IsShowing("Return")) << "The tap is taken only once the opening has played";
    ASSERT_TRUE(StepUntil([&] { return IsShowing("Return"); }, 5));
    EXPECT_TRUE(IsShowing("Idle Earnings"));
    Screenshot("feature_unlock_overlay");
    Tap("Return");
    ASSERT_TRUE(StepUntil([&] { return play.IsCompleted(); }, 3));
    EXPECT_FALSE(overlay->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Tarnwick
