/*
 * Checks where the layout puts rectangles, by building small views from YAML and comparing places
 * in canvas units from the lower left corner. The canvas is 1080 by 1920 units on a display of
 * half as many pixels, so one pixel is two units. After a change made in code a test usually calls
 * Step, which lets the layout run before places are read again.
 */
#include "ToolkitTest.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Label.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

using Placement = ToolkitTest;

TEST_F(Placement, AxesWithoutASizeStretchAndFollowTheDisplay) {
    ShowYaml(R"(
View:
  /Full: {margin: [10, 20, 30, 40]}
  /Strip: {anchor: Top, height: 100, margin: 10}
  /Corner: {anchor: BottomRight, size: 80, at: [-5, 7]}
  /Half: {span: [0.5, 0, 1, 1], width: 40}
)");
    // Margins go left, top, right, bottom: the width is 1080 - 10 - 30 = 1040, the height 1920 -
    // 20 - 40 = 1860, and the bottom edge lies at 40.
    EXPECT_EQ(PlaceOf("Full"), (Rect{10, 40, 1040, 1860}));
    EXPECT_EQ(PlaceOf("Strip"), (Rect{10, 1810, 1060, 100}));
    EXPECT_EQ(PlaceOf("Corner"), (Rect{995, 7, 80, 80}));
    // The span covers the right half, 540 to 1080, and a width of 40 is centred on its middle: 810
    // - 20 = 790.
    EXPECT_EQ(PlaceOf("Half"), (Rect{790, 0, 40, 1920}));

    // A copy of a live object must not apply its margins a second time.
    Instantiate(Find("Strip"), Find("Strip")->GetParent());
    // The scale stays at a half, so the canvas becomes 2000 units wide and keeps its height.
    Display::SetSize({1000, 960});
    Step();
    EXPECT_EQ(PlaceOf("Strip(Clone)"), (Rect{10, 1810, 1980, 100}));
    EXPECT_EQ(PlaceOf("Corner"), (Rect{1915, 7, 80, 80}));
}

TEST_F(Placement, WorldMovesAndNewParentsKeepTheAnchoredPositionInStep) {
    ShowYaml("View: {/Box: {anchor: TopLeft, size: 400, scale: 2}, /Dot: {size: 10}}");
    // The display's centre is at (270, 480), so the dot is (30, 20) pixels from it, which is (60,
    // 40) units.
    Find("Dot")->SetPosition({300, 500, 0});
    EXPECT_EQ(Find("Dot")->GetAnchoredPosition(), (Vector2{60, 40}));
    // Every move is heard, not only the first: ten units of the world are twenty of the canvas here.
    Find("Dot")->SetPosition({310, 500, 0});
    EXPECT_EQ(Find("Dot")->GetAnchoredPosition(), (Vector2{80, 40}));

    const Rect before = PlaceOf("Dot");
    Find("Dot")->SetParent(Find("Box"));
    // Writing back the value just read moves the dot if the new parent left that value out of
    // date.
    Find("Dot")->SetAnchoredPosition(Find("Dot")->GetAnchoredPosition());
    EXPECT_EQ(PlaceOf("Dot"), before);
}

TEST_F(Placement, RowsShareWhatIsLeftAndFreezeWhenDisabled) {
    ShowYaml(R"(
View:
  /Row:
    anchor: BottomLeft
    size: [500, 100]
    RowLayout: {Spacing: 10, Padding: 20}
    /A: {size: [80, 30]}
    /B: {}
    /C: {grow: 2}
    /Loose: {free: true, size: 10}
)");
    // Padding leaves 460 of the 500. Two gaps and A's 80 leave 360, which B and C share one to
    // two: 120 and 240. Loose takes no part and stays centred.
    EXPECT_EQ(PlaceOf("A"), (Rect{20, 35, 80, 30}));
    EXPECT_EQ(PlaceOf("B"), (Rect{110, 20, 120, 60}));
    EXPECT_EQ(PlaceOf("C"), (Rect{240, 20, 240, 60}));
    EXPECT_EQ(PlaceOf("Loose"), (Rect{245, 45, 10, 10}));

    Find("B")->GetSceneObject()->SetActive(false);
    Find("A")->SetWidth(100);
    Find<RowLayout>("Row")->SetReversed(true);
    Step();
    // Without B, 460 - 10 - 100 = 350 is left for C, which now comes first.
    EXPECT_EQ(PlaceOf("C"), (Rect{20, 20, 350, 60}));

    Find<RowLayout>("Row")->SetEnabled(false);
    Find("A")->SetWidth(10);
    Step();
    EXPECT_EQ(PlaceOf("C"), (Rect{20, 20, 350, 60}));
}

// Something of the battle's interface, a counter or a bar, changes its size in most of its frames.
TEST_F(Placement, ArrangingWhatChangedInAFrameTakesNothingFromTheHeap) {
    ShowYaml(
        "View: {/Row: {anchor: BottomLeft, size: [500, 100], RowLayout: {Spacing: 10}, /A: {size: [80, 30]}, /B: {}}}");
    const auto mark = Find("A");
    // One change is arranged before counting starts, so memory taken once and kept is not counted.
    mark->SetWidth(90);
    Step();
    const int64_t before = AllocationCount();
    for (int32_t frame = 1; frame <= 10; ++frame) {
        mark->SetWidth(90 + static_cast<float>(frame));
        Step();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    // 100 + 10 shows that the last width was really arranged.
    EXPECT_EQ(PlaceOf("B").x, 110);
}

TEST_F(Placement, ALongerTextGrowsEverythingAroundItEvenWhileInactive) {
    const auto view = ShowYaml(R"(
View:
  /Outer(Column):
    width: 300
    gap: 0
    SizeFitter: Height
    /Inner(Row): {gap: 0, /Mark: {size: [100, 10]}, /Words: {Label: one}}
    /Foot: {height: 54}
)");
    // One line of text is 46 high, and the foot adds 54. Two lines give 92 + 54 = 146, and 92 once
    // the foot is gone.
    EXPECT_EQ(PlaceOf("Outer").height, 100);
    Find<Label>("Words")->SetText("seventeen seventeen");
    Step();
    EXPECT_EQ(PlaceOf("Outer").height, 146);
    EXPECT_EQ(Find<Label>("Words")->GetTextLayout().FontSize, 40);

    view->SetActive(false);
    DestroyNow(Find("Foot")->GetSceneObject());
    // The view is inactive, so the layout is asked for directly instead of through a step.
    Layout::Rebuild(*Find("Outer"));
    EXPECT_EQ(PlaceOf("Outer").height, 92);
}

TEST_F(Placement, GridsWrapFromTheirStartCorner) {
    ShowYaml(
        "View: {/Grid(Grid): {anchor: BottomLeft, width: 320, columns: 3, gap: 10, SizeFitter: Height, /Cell*4: {}}}");
    // Cells are (320 - 2 * 10) / 3 = 100 wide. The fourth wraps below the first, or above it from
    // a bottom corner.
    EXPECT_EQ(PlaceOf("Cell3"), (Rect{220, 110, 100, 100}));
    EXPECT_EQ(PlaceOf("Cell4"), (Rect{0, 0, 100, 100}));

    Find<GridLayout>("Grid")->SetStartCorner(GridCorner::BottomRight);
    Step();
    EXPECT_EQ(PlaceOf("Cell4"), (Rect{220, 110, 100, 100}));
}

}  // namespace
}  // namespace Quorvel
