/*
 * Checks how NavigationArrows hands out, places and takes back the arrows that point at targets
 * outside the picture. The fixture shows a holder built from YAML and spawns a camera, and the
 * tests report targets through UpdateVisibility with an id, whether it is seen, whether it lives,
 * a world point and a kind. WorldAt turns a chosen pixel into such a point, so the expectations
 * can be written in screen coordinates. An arrow moves between the free ones and an id; ArrowOf,
 * FreeArrows and the child count tell where it stands.
 */
#include <gtest/gtest.h>

#include "battle/hud/Module.h"
#include "battle/hud/NavigationArrows.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/RectTransform.h"
#include "support/allocations/AllocationCount.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

using Kind = CameraVisibilityComponent::EntityType;

class NavigationArrowTest : public InterfaceTest {
protected:
    // The arrow's template is added before the holder, which names it as its arrowTemplate. It
    // carries a child for each of the three kinds, so one arrow can serve whichever kind comes.
    NavigationArrowTest() {
        RegisterBattleHud();
        AddTemplates(R"(
TestArrow:
  NavigationArrow: {}
  /Boss: {}
  /Chest: {}
  /Elite: {}
)");
        arrows = ShowYaml(R"(
Arrows:
  margin: 100
  NavigationArrows: {screenOffset: 40, arrowTemplate: TestArrow}
)")
                     ->GetComponent<NavigationArrows>();
        camera = Spawn("Eye: {at: [0, 20, -15], rotation: [50, 0, 0], Camera: {}}")->GetComponent<Camera>();
    }

    /// The world point that the camera shows at that pixel.
    Vector3 WorldAt(Vector2 pixel) const { return camera->ScreenToWorldPoint({pixel.x, pixel.y, 10}); }
    // Reads the child's own flag, so the answer does not change when the arrow as a whole is
    // hidden.
    bool Shows(const Ref<NavigationArrow>& arrow, const char* child) const {
        return arrow->GetTransform()->Find(child)->GetSceneObject()->IsActiveSelf();
    }

    Ref<NavigationArrows> arrows;
    Ref<Camera> camera;
};

TEST_F(NavigationArrowTest, AnArrowStandsInsideTheEdgeTowardsItsTargetAndPointsAtIt) {
    ASSERT_TRUE(camera);
    const auto corners = arrows->GetComponent<RectTransform>()->GetWorldCorners();
    const Vector3 centre = arrows->GetTransform()->GetPosition();
    // The target lies 300 beyond the right edge at the holder's mid height, so the arrow should
    // keep the centre's y and stop 40, the screenOffset, short of the edge.
    arrows->UpdateVisibility(7, false, true, WorldAt({corners[3].x + 300, centre.y}), Kind::Boss);
    const auto arrow = arrows->ArrowOf(7);
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->GetSceneObject()->IsActiveSelf());
    const Vector3 at = arrow->GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, corners[3].x - 40, 1);
    EXPECT_NEAR(at.y, centre.y, 1);
    EXPECT_NEAR(arrow->GetTransform()->GetEulerAngles().z, 270, 1) << "The up-pointing look turns right.";
    EXPECT_TRUE(Shows(arrow, "Boss"));
    EXPECT_FALSE(Shows(arrow, "Chest"));

    arrows->UpdateVisibility(7, true, true, WorldAt({centre.x, centre.y}), Kind::Boss);
    EXPECT_FALSE(arrow->GetSceneObject()->IsActiveSelf()) << "Seen, it hides and stays assigned.";
    EXPECT_EQ(arrows->ArrowOf(7), arrow);

    // The same id returns with another kind, now 500 above the top edge: the arrow kept for it has
    // to swap its look as well as its place.
    arrows->UpdateVisibility(7, false, true, WorldAt({centre.x, corners[1].y + 500}), Kind::Chest);
    EXPECT_TRUE(Shows(arrow, "Chest"));
    EXPECT_FALSE(Shows(arrow, "Boss"));
    EXPECT_NEAR(arrow->GetTransform()->GetPosition().y, corners[1].y - 40, 1);
}

TEST_F(NavigationArrowTest, ADeadTargetFreesItsArrowForTheNextOne) {
    // The first report of this id is already its death. No arrow may be assigned to it, yet one
    // free arrow exists afterwards.
    arrows->UpdateVisibility(1, false, false, Vector3::Zero, Kind::Elite);
    EXPECT_FALSE(arrows->ArrowOf(1));
    EXPECT_EQ(arrows->FreeArrows(), 1u);

    arrows->UpdateVisibility(2, false, true, WorldAt({-500, -500}), Kind::Elite);
    EXPECT_EQ(arrows->FreeArrows(), 0u) << "The free arrow is taken again.";
    const auto arrow = arrows->ArrowOf(2);
    arrows->UpdateVisibility(2, false, false, Vector3::Zero, Kind::Elite);
    EXPECT_FALSE(arrow->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(arrows->FreeArrows(), 1u);

    // Elites and objectives come and go all through a battle, one a frame.
    const Vector3 away = WorldAt({-500, -500});
    const auto comeAndGo = [&](int32_t id) {
        arrows->UpdateVisibility(id, false, true, away, Kind::Elite);
        Step();
        arrows->UpdateVisibility(id, false, false, Vector3::Zero, Kind::Elite);
        Step();
    };
    // One round runs before the count, so what is built once is not charged. The nine new ids
    // after it must then take nothing from the heap.
    comeAndGo(10);
    const int64_t before = AllocationCount();
    for (int32_t id = 11; id < 20; ++id) comeAndGo(id);
    EXPECT_EQ(AllocationCount() - before, 0);

    // Clear is called while an arrow is assigned, so it has to drop more than the free ones.
    arrows->UpdateVisibility(3, false, true, WorldAt({-500, -500}), Kind::Elite);
    arrows->Clear();
    Step();
    EXPECT_EQ(arrows->FreeArrows(), 0u);
    EXPECT_FALSE(arrows->ArrowOf(3));
    EXPECT_EQ(arrows->GetTransform()->GetChildCount(), 0);
}

TEST_F(NavigationArrowTest, ArrowsPreparedAheadServeTheFirstTargetsAndTheRestAreMadeOnDemand) {
    // Free and assigned arrows are both children of the holder, so this count grows only when an
    // arrow is made.
    const auto children = [this] { return arrows->GetTransform()->GetChildCount(); };
    arrows->Prepare(2);
    arrows->Prepare(2);
    EXPECT_EQ(arrows->FreeArrows(), 2u) << "Preparing tops the free arrows up; it does not add to them.";
    ASSERT_EQ(children(), 2);
    for (int i = 0; i < children(); ++i) {
        EXPECT_FALSE(arrows->GetTransform()->GetChild(i)->GetSceneObject()->IsActiveSelf()) << "Nothing shows yet.";
    }

    arrows->UpdateVisibility(1, false, true, WorldAt({-500, -500}), Kind::Boss);
    arrows->UpdateVisibility(2, false, true, WorldAt({2000, -500}), Kind::Chest);
    EXPECT_EQ(children(), 2) << "The first two targets take the prepared arrows.";
    EXPECT_EQ(arrows->FreeArrows(), 0u);
    ASSERT_TRUE(arrows->ArrowOf(2));
    EXPECT_TRUE(arrows->ArrowOf(2)->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(Shows(arrows->ArrowOf(2), "Chest"));

    arrows->UpdateVisibility(3, false, true, WorldAt({-500, 2000}), Kind::Elite);
    EXPECT_EQ(children(), 3) << "A third one is made when it is needed.";

    arrows->Clear();
    Step();
    EXPECT_EQ(children(), 0);
}

}  // namespace
}  // namespace Tarnwick
