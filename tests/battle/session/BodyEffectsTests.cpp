// The effects of the shared library that a kind's own rules play on its body, and those of the statuses that the other
// side can put on it, come with every body that the loading makes: the first blink of a ghost, a blinker's teleport, a
// drifter's death, a shield's stun on a skeleton or a zombie's slow on a demon copies nothing in the battle frame.
#include <gtest/gtest.h>

#include "battle/factories/GamePoolManager.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/visuals/AVisualComponent.h"
#include "data/assets/Poolable.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// A stage of the main road's rules with a wave each of warlocks (which blink away and back), shades (which vanish in
/// smoke as they die, and whose touch slows) and shieldbearers (whose blows stun), fought by the hero's skeletons,
/// wraiths and zombies (whose blows slow).
class BodyEffects : public GameTablesBattle {
protected:
    BodyEffects() {
        auto road = AddRoadStage(9002, "Effects");
        BattleSetup& setup = road.Setup;
        road.Enemies->StageWaves = {Wave(600, 1, Spawn("Warlock", 2)), Wave(600, 1, Spawn("Shade", 2)),
                                    Wave(600, 1, Spawn("Shieldbearer", 2))};
        for (const char* name : {"Skeleton", "Wraith", "Zombie"}) Enlist(setup.Loadout, name);
        OpenRoadStage(setup);
    }
};

TEST_F(BodyEffects, APooledBodyPlaysWhatItsKindsRulesPlayOnItWithoutBuildingIt) {
    struct Case {
        const char* body;
        const char* effect;
    };
    const Case cases[] = {
        {"Enemy_Warlock", "Vanish"},         // Its teleport's leaving,
        {"Enemy_Warlock", "vanish_effect"},  // and its coming.
        {"Enemy_Shade", "vanish_effect"},    // Its death's start.
        {"Minion_Wraith", "vanish_effect"},  // A ghost's blink.
        {"Minion_Skeleton", "StunEffect"},   // The shieldbearer's blow.
        {"Minion_Wraith", "Slow"},           // The shade's touch.
        {"Enemy_Shieldbearer", "Slow"},      // The zombie's blow.
    };
    for (const auto& [body, effect] : cases) {
        const auto unit = Await(pools->SpawnAsync<AVisualComponent>(body, Vector3::Zero));
        ASSERT_TRUE(unit) << body;
        const size_t before = SceneObjects();
        EXPECT_TRUE(unit->GetEffect(effect)) << body << " " << effect;
        EXPECT_EQ(SceneObjects(), before) << body << ": " << effect << " was copied in the battle.";
        pools->Despawn(unit);
    }
}

// The time stop's ring, and the arrows that a wave's end points at the demons left while it waits for them.
TEST_F(BodyEffects, TheHeroPlaysTheTimeStopsRingAndItsArrowsWithoutBuildingThem) {
    session->Start();
    RunFrames(1);
    const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
    ASSERT_TRUE(hero.Has<AVisualComponent>());
    const auto visual = hero.Get<AVisualComponent>();
    for (const char* effect : {"PowerUpTimeStopEffect", "ArrowsToTargetEffect"}) {
        const size_t before = SceneObjects();
        EXPECT_TRUE(visual->GetEffect(effect)) << effect;
        EXPECT_EQ(SceneObjects(), before) << effect << " was copied in the battle.";
    }
}

}  // namespace
}  // namespace Tarnwick
