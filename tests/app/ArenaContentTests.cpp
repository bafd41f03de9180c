// Every arena of the game tells the battle where its bosses come in and where a heist puts its safes.
#include <gtest/gtest.h>

#include <set>

#include "app/Modules.h"
#include "battle/world/NavMeshHelper.h"
#include "platform/assets/Assets.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

class ArenaContent : public SceneFixture, public testing::WithParamInterface<std::string_view> {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    ArenaContent() {
        arena = Assets::Instantiate(GetParam());
        helper = NewComponent<NavMeshHelper>();
        Step(2);
        helper->DetectSpawnPresets();
    }

    Ref<SceneObject> arena;
    Ref<NavMeshHelper> helper;
};

TEST_P(ArenaContent, AHeistFindsThreeSafeSpotsOnTheGroundAndABossComesInFarFromTheHero) {
    std::set<std::pair<float, float>> safes;
    for (int safe = 0; safe < 3; ++safe) {
        const Vector3 spot = helper->GetHeistSpawnPosition();
        Vector3 onMesh;
        EXPECT_TRUE(helper->TryGetNearestNavMeshPosition(spot, 0.5f, onMesh)) << "A safe stands on the ground";
        safes.insert({spot.x, spot.z});
    }
    EXPECT_EQ(safes.size(), 3u) << "Each safe has a spot of its own";
    EXPECT_TRUE(TakeErrors().empty());

    const Vector3 boss = helper->GetBossSpawnPosition(Vector3::Zero, 15);
    EXPECT_GE(Vector3::Distance(boss, Vector3::Zero), 15);
    EXPECT_EQ(safes.count({boss.x, boss.z}), 0u) << "A boss never takes a safe's spot while others are far enough";

    // The ring round the hero brings the demons in; the scene's line stays a fallback.
    Vector3 spawn;
    EXPECT_TRUE(helper->TryGetEnemySpawnPosition(Vector3::Zero, 16, 8, false, spawn));
    EXPECT_GE(Vector3::Distance(spawn, Vector3::Zero), 7.9f);
}

INSTANTIATE_TEST_SUITE_P(EachArena, ArenaContent,
                         testing::Values("Arena_Graveyard", "Arena_EmberMarsh", "Arena_SunkenCrypt", "Arena_BoneDesert",
                                         "Arena_HellGate"),
                         [](const auto& info) { return std::string(info.param.substr(6)); });

}  // namespace
}  // namespace Tarnwick
