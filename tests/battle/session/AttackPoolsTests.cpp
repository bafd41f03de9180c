// Every attack's shots and areas come from pools that the loading filled, the hero's and the army's as well as the
// demons': the staff's first bolts and the archers' first darts build nothing in the frame that fires them.
#include <gtest/gtest.h>

#include "battle/factories/GamePoolManager.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/model/BattleConfiguration.h"
#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// A stage of the main road's rules with a wave of imps, fought with the staff and the skeleton archers.
class AttackPools : public GameTablesBattle {
protected:
    AttackPools() {
        auto road = AddRoadStage(9003, "Attacks");
        BattleSetup& setup = road.Setup;
        ArmHero(setup.Loadout, "Staff");
        road.Enemies->StageWaves = {Wave(600, 1, Spawn("Imp", 3))};
        archer = Enlist(setup.Loadout, "SkeletonArcher");
        OpenRoadStage(setup);
    }

    Ref<MinionDefinition> archer;
};

TEST_F(AttackPools, TheHerosAndTheArmysShotsAreBuiltAheadAsManyAsTheAnalysisSaysToMake) {
    const auto& analysis = *pools->PreloadAnalysis;
    std::vector<std::string> keys;
    const auto addShot = [&](const Selection<IProjectileDefinition>& selection) {
        const auto shot = selection.IsEmpty() ? nullptr : selection.Get();
        if (!shot) return;
        keys.push_back(shot->PrefabAsset);
        if (const auto area = shot->ExplosionDefinition.IsEmpty() ? nullptr : shot->ExplosionDefinition.Get()) {
            keys.push_back(area->PrefabAsset);
        }
    };
    const auto& weapon = *configuration->PlayerWeaponDefinition;
    for (const auto& shot : {weapon.Projectile, weapon.EvolvedProjectile, weapon.EvolvedProjectile2}) addShot(shot);
    for (const auto& shot : {archer->Projectile, archer->ProjectileEvolved, archer->ProjectileEvolved2}) addShot(shot);
    ASSERT_GE(keys.size(), 4u) << "The staff's and the archers' shots and their bursts.";

    for (const std::string& key : keys) {
        const auto* demand = analysis.assetsToPreload.Find(key);
        ASSERT_TRUE(demand) << key;
        const size_t before = SceneObjects();
        std::vector<Ref<Poolable>> volley;
        for (int32_t shot = 0; shot < demand->Made; ++shot) {
            volley.push_back(Await(pools->SpawnAsync<Poolable>(key, Vector3::Zero)));
        }
        EXPECT_EQ(SceneObjects(), before) << key << ": " << demand->Made << " of it were not built at loading.";
        for (const auto& instance : volley) pools->Despawn(instance);
    }
}

}  // namespace
}  // namespace Tarnwick
