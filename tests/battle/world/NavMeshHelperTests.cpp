#include <gtest/gtest.h>

#include "battle/world/NavMeshHelper.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationSurface.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

/// An arena of 40 m by 40 m about the origin.
class NavMeshHelperTest : public SceneFixture {
protected:
    NavMeshHelperTest() {
        RegisterNavigation();
        NewComponent<NavigationSurface>()->Size = {40, 40};
        Step(2);
    }

    Ref<NavMeshHelper> helper = NewComponent<NavMeshHelper>();
};

TEST_F(NavMeshHelperTest, APointFarFromTheMeshStaysWhereItIs) {
    const Vector3 near(25, 0, 0);
    EXPECT_NEAR(helper->GetNearestNavMeshPosition(near).x, 20, 0.5f) << "Pulled onto the edge.";

    // Units and drops are put where this answers, so no answer must not mean the origin.
    const Vector3 far(120, 0, 0);
    EXPECT_EQ(helper->GetNearestNavMeshPosition(far), far);
    Vector3 found;
    EXPECT_FALSE(helper->TryGetNearestNavMeshPosition(far, found));
}

}  // namespace
}  // namespace Tarnwick
