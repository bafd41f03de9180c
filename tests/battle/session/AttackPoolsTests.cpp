// Every attack's shots and areas come from pools that the loading filled, the hero's and the army's as well as the
// demons': the staff's first bolts, the archers' first darts and a hex's first flask build nothing in the frame that
// fires them.
#include <gtest/gtest.h>

#include <algorithm>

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

    /// As many of each as the analysis says to make come out of their pools with nothing built.
    void ExpectBuiltAhead(const std::vector<std::string>& keys) {
        const auto& analysis = *pools->PreloadAnalysis;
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

    Ref<MinionDefinition> archer;
};

TEST_F(AttackPools, TheHerosAndTheArmysShotsAreBuiltAheadAsManyAsTheAnalysisSaysToMake) {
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

    ExpectBuiltAhead(keys);
}

TEST_F(AttackPools, TheFlyingPartsThatTheHexesThrowAreBuiltAhead) {
    std::vector<std::string> keys;
    for (const auto& hex : pools->PreloadAnalysis->hexesFound) {
        for (const std::string& key :
             {hex->ProjectileAddressable, hex->EvolvedProjectileAddressable1, hex->EvolvedProjectileAddressable2}) {
            if (!key.empty() && std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
        }
    }
    ASSERT_FALSE(keys.empty()) << "The flasks of the hexes that the ability trees unlock.";
    ExpectBuiltAhead(keys);
}

}  // namespace
}  // namespace Tarnwick
