#include <gtest/gtest.h>

#include "battle/world/NavMeshHelper.h"
#include "battle/world/SpawnPresets.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/scene/Random.h"
#include "support/allocations/AllocationCount.h"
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

TEST_F(NavMeshHelperTest, ABossTeleportLandsInTheRingAsFarFromTheEdgeAsItCanAndFailsOnlyOffTheMesh) {
    struct Case {
        const char* name;
        Vector3 hero;
        float minEdgeDistance;
        bool found;
        bool roomy;
    };
    // The mesh keeps 0.4 m from the ground's edges at 20 m, so a hero at z = 19 stands against the wall and no point
    // of the ring is 10 m from it: the teleport still lands in the ring, on its roomiest sample.
    const Case cases[] = {
        {"in the open", {0, 0, 0}, 2, true, true},
        {"against the wall", {0, 0, 19}, 10, true, false},
        {"off the mesh", {200, 0, 200}, 2, false, false},
    };
    for (const Case& test : cases) {
        for (int round = 0; round < 10; ++round) {
            Vector3 position(1, 1, 1);
            EXPECT_EQ(helper->TryGetBossTeleportPosition(test.hero, 5, 9, test.minEdgeDistance, position), test.found)
                << test.name;
            EXPECT_TRUE(TakeErrors().empty()) << test.name << ": a crowded ring is the arena's shape, not a fault.";
            if (!test.found) {
                EXPECT_EQ(position, Vector3::Zero) << test.name;
                continue;
            }
            const float fromHero = Vector3::Distance(position, test.hero);
            EXPECT_TRUE(fromHero >= 5 - 1e-3f && fromHero <= 9 + 1e-3f) << test.name << ": " << fromHero;
            Vector3 onMesh;
            EXPECT_TRUE(helper->TryGetNearestNavMeshPosition(position, 0.1f, onMesh)) << test.name;
            float edgeDistance = 0;
            EXPECT_EQ(helper->IsAwayFromEdge(position, test.minEdgeDistance, edgeDistance), test.roomy) << test.name;
        }
    }
}

TEST_F(NavMeshHelperTest, AnElitesSpotIsDrawnAmongThoseFarFromTheHeroWithoutTakingMemory) {
    const auto presets = SceneObject::Create("SpawnPresets");
    const std::pair<Vector3, const char*> marks[] = {
        {{2, 0, 0}, ""}, {{12, 0, 0}, ""}, {{0, 0, 15}, "gate"}, {{-14, 0, 0}, ""}, {{0, 0, -16}, "safe"}};
    for (const auto& [position, id] : marks) {
        const auto mark = SceneObject::Create("Preset", presets->GetTransform());
        mark->GetTransform()->SetPosition(position);
        mark->AddComponent<SpawnPreset>()->OptionalId = id;
    }
    presets->AddComponent<SpawnPresets>();
    helper->DetectSpawnPresets();

    // Far from the hero: the three beyond 10 m but the heist's safe. Each is one draw of the shared stream among them,
    // as a pick from their list; a warlock asks at every blink, so none of it takes a block from the heap.
    const std::vector<Vector3> distant = {{12, 0, 0}, {0, 0, 15}, {-14, 0, 0}};
    const int64_t before = AllocationCount();
    for (int draw = 0; draw < 60; ++draw) {
        RandomStream ahead = GlobalRandom;
        const Vector3 expected = ahead.Pick(distant);
        EXPECT_EQ(helper->GetEliteSpawnPosition(Vector3::Zero, 10), expected) << draw;
        EXPECT_EQ(helper->GetEliteSpawnPosition(Vector3::Zero, 10, "gate"), Vector3(0, 0, 15)) << draw;
    }
    EXPECT_EQ(AllocationCount() - before, 0);

    // With none far enough, any spot of the scene's, the safe's among them.
    RandomStream ahead = GlobalRandom;
    const std::vector<Vector3> all = {{2, 0, 0}, {12, 0, 0}, {0, 0, 15}, {-14, 0, 0}, {0, 0, -16}};
    EXPECT_EQ(helper->GetBossSpawnPosition(Vector3::Zero, 30), ahead.Pick(all));
}

}  // namespace
}  // namespace Tarnwick
