#include <gtest/gtest.h>

#include "platform/tween/Module.h"
#include "runtime/TypeInfo.h"
#include "screens/town/ScrollRectSnap.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

using Rects = std::vector<Ref<RectTransform>>;

/// A view 1000 units wide over a content of 3000, with children whose centres rest at the positions 0, 0.5 and 1.
class ScrollRectSnapTest : public InterfaceTest {
protected:
    ScrollRectSnapTest() {
        RegisterTweens();
        RegisterTypes<ScrollRectSnap>();
        const auto view = ShowYaml(R"(
Town:
  size: [1000, 600]
  ScrollRectSnap: {content: Content, Horizontal: true, Vertical: false}
  /Content:
    anchor: Left
    size: [3000, 600]
    /Right: {anchor: Left, at: [2500, 0], size: [300, 300]}
    /Left: {anchor: Left, at: [500, 0], size: [300, 300]}
    /Middle: {anchor: Left, at: [1500, 0], size: [300, 300]}
  /Elsewhere: {size: [100, 100]}
)");
        scroll = view->GetComponent<ScrollRectSnap>();
        scroll->SetEnabled(false);
        left = Find("Left");
        middle = Find("Middle");
        right = Find("Right");
        scroll->OnSelectedChanged = [this](Ref<RectTransform> previous, Ref<RectTransform> next) {
            changes.emplace_back(previous, next);
        };
    }

    Ref<ScrollRectSnap> scroll;
    Ref<RectTransform> left, middle, right;
    std::vector<std::pair<Ref<RectTransform>, Ref<RectTransform>>> changes;
};

TEST_F(ScrollRectSnapTest, EachChildIsSelectedUpToTheMiddleBetweenItAndTheNext) {
    scroll->SetSnappableChildren({right, left, middle});
    const auto& children = scroll->GetSnappableChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].Child, left);
    EXPECT_FLOAT_EQ(children[0].MaxNormalizedPosition, 0.25f);
    EXPECT_EQ(children[1].Child, middle);
    EXPECT_FLOAT_EQ(children[1].MaxNormalizedPosition, 0.75f);
    EXPECT_GT(children[2].MaxNormalizedPosition, 1e30f);

    // The first update reports the child nearest the position, then the content comes to rest on it.
    scroll->SetHorizontalPosition(0.26f);
    scroll->SetEnabled(true);
    Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].first);
    EXPECT_EQ(changes[0].second, middle);
    StepSeconds(0.5f);
    EXPECT_NEAR(scroll->GetHorizontalPosition(), 0.5f, 1e-4f);
    EXPECT_EQ(changes.size(), 1u);

    scroll->SetHorizontalPosition(0.249f);
    Step();
    EXPECT_EQ(scroll->GetSelectedChild(), left);
}

TEST_F(ScrollRectSnapTest, SnapToCentresAChildAndReportsTheSelectionFirst) {
    Await(scroll->SnapTo(right, 0.2f, Ease::OutCubic, true));
    EXPECT_TRUE(changes.empty()) << "No children yet";

    scroll->SetSnappableChildren({left, middle, right});
    Await(scroll->SnapTo(Find("Elsewhere"), 0.2f, Ease::OutCubic, true));
    EXPECT_TRUE(changes.empty()) << "Not under the content";

    auto snapping = scroll->SnapTo(right, 0.2f, Ease::OutCubic, true);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, right);
    EXPECT_FALSE(snapping.IsCompleted());
    Await(std::move(snapping), 1);
    EXPECT_NEAR(scroll->GetHorizontalPosition(), 1, 1e-4f);

    // Already there: it ends at once, without a tween.
    std::vector<Ref<RectTransform>> finished;
    scroll->OnSnapFinished = [&](Ref<RectTransform> child) { finished.push_back(child); };
    auto again = scroll->SnapTo(right, 0.2f, Ease::OutCubic, true);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(finished, Rects{right});
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollRectSnapTest, AfterAZoomTheContentStillComesToRestWithTheChildInTheMiddle) {
    // Measured while zoomed in, as the town hands over its buildings before it zooms out.
    const auto content = Find("Content");
    content->SetLocalScale({1.5f, 1.5f, 1.5f});
    scroll->SetSnappableChildren({left, middle, right});
    content->SetLocalScale({1, 1, 1});
    scroll->SetHorizontalPosition(0.9f);
    scroll->SetEnabled(true);
    StepSeconds(0.5f);
    EXPECT_EQ(scroll->GetSelectedChild(), right);
    EXPECT_NEAR(scroll->GetHorizontalPosition(), 1, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->GetSnappableChildren()[0].MaxNormalizedPosition, 0.25f);

    // A view that grows, as a window made wider, scrolls less far: the middle child's centre is again the middle.
    As<RectTransform>(scroll->GetTransform())->SetSize({1400, 600});
    Await(scroll->SnapTo(middle, 0.2f, Ease::OutCubic, true), 1);
    EXPECT_NEAR(scroll->GetHorizontalPosition(), (1500 - 700) / 1600.0f, 1e-4f);
}

TEST_F(ScrollRectSnapTest, WithoutChildrenNothingIsSelected) {
    scroll->SetSnappableChildren({left, middle, right});
    scroll->SetEnabled(true);
    Step();
    ASSERT_EQ(changes.size(), 1u);
    scroll->SetSnappableChildren({});
    Step();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].first, left);
    EXPECT_FALSE(changes[1].second);
}

TEST_F(ScrollRectSnapTest, ADestroyedSelectionIsNoSelection) {
    scroll->SetSnappableChildren({left, middle, right});
    scroll->SetEnabled(true);
    Step();
    ASSERT_EQ(scroll->GetSelectedChild(), left);

    // The town takes its buildings away: from a selection that is gone to none is no change.
    DestroyNow(left->GetSceneObject());
    scroll->SetSnappableChildren({});
    Step();
    EXPECT_EQ(changes.size(), 1u);

    // A new selection after one that is gone comes from none, and SnapTo reports the same.
    scroll->SetSnappableChildren({middle, right});
    Step();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].first.Identity(), nullptr);
    EXPECT_EQ(changes[1].second, middle);
    DestroyNow(middle->GetSceneObject());
    auto snapping = scroll->SnapTo(right, 0.2f, Ease::OutCubic, true);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].first.Identity(), nullptr);
    EXPECT_EQ(changes[2].second, right);
    Await(std::move(snapping), 1);
}

}  // namespace
}  // namespace Tarnwick
