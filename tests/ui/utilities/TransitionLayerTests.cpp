/*
 * Runs the covers that hide a change of screen by stepping time and reading what is on screen. The
 * cover's canvas group comes from an instantiated template, while the layer that fades it is made
 * in code. Each fade returns a task, so the tests can tell how the cover looks from whether the
 * fade has ended.
 */
#include "platform/assets/Assets.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/utilities/TransitionLayers.h"

namespace Quorvel {
namespace {

class Transitions : public UiTest {
protected:
    Transitions() {
        RegisterTransitionLayers();
        const auto object = Assets::Instantiate("TransitionLayer");
        object->SetName("TransitionLayer");
        cover = object->GetComponent<CanvasGroup>();
        layer = Make<TransitionLayer>();
    }

    AppServices services;
    Ref<CanvasGroup> cover;
    Ref<TransitionLayer> layer;
};

TEST_F(Transitions, TheBatsCoverTheScreenAndScatterAgain) {
    EXPECT_EQ(cover->GetAlpha(), 0);
    const auto in = layer->BatFadeIn(std::nullopt, std::nullopt);
    // The cover is opaque before its task ends: at 0.5 s alpha is already 1, and the further 0.6 s
    // brings the time to 1.1 s, past the configured second.
    StepSeconds(0.5f);
    EXPECT_FALSE(in.IsCompleted()) << "The fade-in lasts its configured second";
    EXPECT_EQ(cover->GetAlpha(), 1);
    StepSeconds(0.6f);
    ASSERT_TRUE(in.IsCompleted());
    EXPECT_TRUE(layer->AreBatsOn());
    EXPECT_TRUE(IsShowing("Bat1"));
    // Nothing is stepped between the call and the check, so the refused fade has to return a task
    // that is already complete.
    EXPECT_TRUE(layer->FadeIn(std::string("A tip"), std::nullopt).IsCompleted()) << "A cover takes no second one";
    Screenshot("transition_bats");

    const auto out = layer->BatFadeOut();
    StepSeconds(1.6f);
    ASSERT_TRUE(out.IsCompleted());
    EXPECT_FALSE(layer->IsActive());
    EXPECT_EQ(cover->GetAlpha(), 0);
    EXPECT_FALSE(IsShowing("Bat1"));
}

TEST_F(Transitions, APlainFadeShowsItsTipAndLeavesItOnTheWayOut) {
    const auto in = layer->FadeIn(std::string("Skeletons never tire."), std::nullopt);
    StepSeconds(0.2f);
    ASSERT_TRUE(in.IsCompleted());
    EXPECT_EQ(cover->GetAlpha(), 1);
    EXPECT_TRUE(IsShowing("Skeletons never tire."));
    EXPECT_TRUE(OverflowingTexts().empty());
    // Without a picture the text takes the bubble's room, leaving no hole where the picture would stand.
    const auto part = [&](std::string_view path) {
        return RectTransform::Of(*cover->GetTransform()->Find(path))->GetScreenRect();
    };
    const Rect bubble = part("Tip");
    const Rect text = part("Tip/Text");
    EXPECT_FALSE(IsShowing("Tip/Picture"));
    // Both margins are measured against the bubble's own width: in a bubble 300 wide the text must
    // begin and end less than 30 from the edges.
    EXPECT_LT(text.x - bubble.x, bubble.width * 0.1f);
    EXPECT_LT(bubble.x + bubble.width - (text.x + text.width), bubble.width * 0.1f);
    // This too must complete without a step. The plain cover is then taken away by its own FadeOut
    // below.
    EXPECT_TRUE(layer->BatFadeOut().IsCompleted()) << "No bats to scatter";

    const auto out = layer->FadeOut();
    StepSeconds(0.2f);
    ASSERT_TRUE(out.IsCompleted());
    EXPECT_EQ(cover->GetAlpha(), 0);
}

TEST_F(Transitions, TheBlockingLayerCatchesTouchesWhileShown) {
    const auto object = Assets::Instantiate("BlockingLayer");
    const auto blocking = object->GetComponent<BlockingLayer>();
    Await(blocking->Show());
    EXPECT_TRUE(object->GetTransform()->Find("Content")->GetSceneObject()->IsActiveSelf());
    // The second show must still complete, or the wait on it would not end.
    Await(blocking->Show());
    EXPECT_EQ(TakeErrors().size(), 1u) << "A second show only logs";
    Await(blocking->Hide());
    EXPECT_FALSE(object->GetTransform()->Find("Content")->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace Quorvel
