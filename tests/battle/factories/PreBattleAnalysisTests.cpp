#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "battle/factories/PreBattleAnalysis.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "ecs/IConfigurator.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "support/battle/BattleFixture.h"

namespace Tarnwick {
namespace {

// Two kinds of one archetype on the imp's model, and a third on it with an archetype and a bar of its own, named by
// three waves.
TEST_F(BattleFixture, AModelIsWalkedOnceAtItsFirstKindWhateverTheWavesAndTheOtherKindsOnIt) {
    const auto shot = [&](int64_t id, const std::string& key) {
        const auto projectile = tables.Add<ProjectileDefinition>(id, key);
        projectile->PrefabAsset = key;
        const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, key + "Kind");
        archetype->Projectile = id;
    };
    shot(1, "Bolt");
    shot(2, "Spit");
    std::vector<EnemyWaveSpawn> spawns;
    for (const auto& [id, archetype, bar] : {std::tuple<int64_t, int64_t, std::string>{1, 1, "HealthBar_Enemy"},
                                             {2, 1, "HealthBar_Enemy"},
                                             {3, 2, "HealthBar_Boss"}}) {
        const auto imp = tables.Add<EnemyDefinition>(id, "Imp" + std::to_string(id));
        imp->Archetype = archetype;
        imp->PrefabAsset = "Enemy_Imp";
        imp->HealthBarAsset = bar;
        EnemyWaveSpawn spawn;
        spawn.Enemy = id;
        spawns.push_back(spawn);
    }
    configuration->Enemies = Make<StageEnemiesDefinition>();
    for (int i = 0; i < 3; ++i) {
        const auto wave = Make<RegularWaveDefinition>();
        wave->Enemies = spawns;
        configuration->Enemies->StageWaves.push_back(wave);
    }

    const auto analysis = PreBattleAnalysis::AnalyzeConfiguration(*configuration, *hud);
    ASSERT_EQ(analysis->enemiesFound.size(), 3u) << "Each needs stats of its own.";
    const auto& listed = analysis->assetsToPreload;
    EXPECT_EQ(listed.at("Enemy_Imp").Count, 100);
    EXPECT_EQ(listed.at("Bolt").Count, 20);
    EXPECT_EQ(listed.at("HealthBar_Enemy").Count, 1);
    // The third kind shares the model walked at the first: its shots and bar are not listed.
    EXPECT_FALSE(listed.Find("Spit"));
    EXPECT_FALSE(listed.Find("HealthBar_Boss"));
}

TEST_F(BattleFixture, EveryEnemyThatAnotherCanSpawnHasItsStatsAndEachIsMadeOnce) {
    // The caller's nested actions raise a brood; the brood's first aura hit calls a herald; the herald's death calls
    // the caller again.
    std::vector<Ref<EnemyDefinition>> enemies;
    const auto enemyWithArchetype = [&](int64_t id) {
        const auto archetype = tables.Add<EnemyArchetypeDefinition>(id, "Kind" + std::to_string(id));
        enemies.push_back(tables.Add<EnemyDefinition>(id, "Enemy" + std::to_string(id)));
        enemies.back()->Archetype = id;
        return archetype;
    };
    const auto spawning = [](int64_t id) {
        const auto reaction = Make<SpawnEnemyReactionDefinition>();
        reaction->EnemyDefinition = id;
        return reaction;
    };
    const auto brood = Make<SpawnEnemySpecialActionDefinition>();
    brood->EnemyToSpawn = 2;
    const auto inner = Make<MultipleSpecialActionDefinition>();
    inner->ActionDefinitions = {brood};
    const auto outer = Make<MultipleSpecialActionDefinition>();
    outer->ActionDefinitions = {Make<ChargeSpecialActionDefinition>(), inner};
    enemyWithArchetype(1)->SpecialAction = outer;
    enemyWithArchetype(2)->ReactionsOnFirstAuraHit = {spawning(3)};
    enemyWithArchetype(3)->ReactionsOnDeath = {spawning(1)};
    CreateSession();

    auto& cache = *registry->Resolve<IStatsCache>();
    const size_t known = cache.Enemies.size();
    cache.InitEnemy(*enemies.front());
    EXPECT_EQ(cache.Enemies.size(), known + 3);
    for (const int64_t id : {1, 2, 3}) EXPECT_TRUE(cache.Enemies.contains(id)) << id;
}

TEST_F(BattleFixture, WhatEnemiesBringWithTheirActionsAndThePowerUpDropsAreListedBeforeTheBattle) {
    // A caller's actions fire a laser, shoot bolts that burst, and call another kind, whose own action drops meteors
    // with a warning on the ground, which answers a blow with a ring of eight spines and leaves a trail of embers.
    std::map<int64_t, Ref<AoeDefinition>> areas;
    const auto area = [&](int64_t id, const std::string& key) {
        areas[id] = tables.Add<AoeDefinition>(id, key);
        areas[id]->PrefabAsset = key;
        return id;
    };
    const auto bolt = tables.Add<ProjectileDefinition>(5, "Bolt");
    bolt->PrefabAsset = "Projectile_Bolt";
    bolt->ExplosionDefinition = area(6, "Aoe_Burst");
    const auto laser = Make<LaserSpecialActionDefinition>();
    laser->PrefabAsset = "Laser_Watcher";
    const auto shoot = Make<ShootSpecialActionDefinition>();
    shoot->Definition = 5;
    const auto call = Make<SpawnEnemySpecialActionDefinition>();
    call->EnemyToSpawn = 2;
    const auto actions = Make<MultipleSpecialActionDefinition>();
    actions->ActionDefinitions = {laser, shoot, call};
    const auto meteors = Make<AoeSpecialActionDefinition>();
    meteors->Definition = area(7, "Aoe_Meteor");
    areas.at(7)->Indicator = AoeIndicator{.AppearDuration = 1, .Visual = "Decal_Danger"};
    const auto spines = tables.Add<ProjectileDefinition>(8, "Spines");
    spines->PrefabAsset = "Projectile_Spine";
    spines->BulletCount = 8;
    const auto answer = Make<ShootReactionDefinition>();
    answer->Projectile = 8;
    const auto trail = Make<AoePathReactionDefinition>();
    trail->AoePath = {.Aoe = area(10, "Aoe_Ember"), .Period = 0.6f, .PeriodType = AoePathTypes::Time};
    areas.at(10)->VisualDuration = 2;
    for (const auto& [id, action] : {std::pair<int64_t, Ref<IUnitSpecialActionDefinition>>{1, actions}, {2, meteors}}) {
        const auto kind = tables.Add<EnemyArchetypeDefinition>(id, "Kind" + std::to_string(id));
        kind->SpecialAction = action;
        if (id == 2) kind->ReactionsOnBeingHit = {answer};
        if (id == 2) kind->ReactionsOnSpawn = {trail};
        const auto enemy = tables.Add<EnemyDefinition>(id, "Enemy" + std::to_string(id));
        enemy->Archetype = id;
        enemy->PrefabAsset = "Enemy_" + std::to_string(id);
    }
    const auto wave = Make<RegularWaveDefinition>();
    wave->Enemies.push_back({});
    wave->Enemies.back().Enemy = 1;
    configuration->Enemies = Make<StageEnemiesDefinition>();
    configuration->Enemies->StageWaves = {wave};
    const auto bomb = tables.Add<DropDefinition>(9, "Bomb");
    bomb->PrefabAsset = "Drop_Bomb";
    configuration->PowerUpsConfiguration = Make<PowerUpsConfiguration>(PowerUpsDefinition{});
    configuration->PowerUpsConfiguration->PowerUpDrops[DropType::BombDrop].DropDefinition = bomb;

    const auto analysis = PreBattleAnalysis::AnalyzeConfiguration(*configuration, *hud);
    for (const std::string key : {"Enemy_1", "Laser_Watcher", "Projectile_Bolt", "Aoe_Burst", "Enemy_2", "Aoe_Meteor",
                                  "Projectile_Spine", "Drop_Bomb"}) {
        EXPECT_TRUE(analysis->assetsToPreload.contains(key)) << key;
    }
    ASSERT_EQ(analysis->enemiesFound.size(), 2u);
    EXPECT_EQ(analysis->enemiesFound[1]->Id, 2);
    // The attacks are made at loading, as many as a volley or a trail has on the field at once.
    EXPECT_EQ(analysis->attacks,
              (std::vector<std::string>{"Laser_Watcher", "Projectile_Bolt", "Aoe_Burst", "Aoe_Meteor", "Decal_Danger",
                                        "Aoe_Ember", "Projectile_Spine"}));
    EXPECT_EQ(analysis->assetsToPreload.at("Projectile_Spine").Made,
              8 * analysis->assetsToPreload.at("Aoe_Meteor").Made);
    EXPECT_EQ(analysis->assetsToPreload.at("Aoe_Ember").Made, 4 * 16) << "Each of 16 layers keeps 4 embers alive.";
}

// The battle's expected counts stay what they are, shot by shot and heal by heal, where the loading makes more of them
// for a crowd's frame: every bullet of a volley, and the numbers of a heal over the hero and the army.
TEST_F(BattleFixture, ExpectedCountsAreShotsAndOneHealNumberWhileTheLoadingMakesAVolleyAndAHealsNumbers) {
    const auto triple = tables.Add<ProjectileDefinition>(5, "Triple");
    triple->PrefabAsset = "Projectile_Triple";
    triple->BulletCount = 3;
    configuration->PlayerWeaponDefinition->Projectile = 5;
    configuration->HealFadeOutAssetKey = "Heal_Number";
    configuration->DamageFadeOutAssetKey = "Damage_Number";

    const auto analysis = PreBattleAnalysis::AnalyzeConfiguration(*configuration, *hud);
    const auto demand = [&](const std::string& key) {
        const auto* found = analysis->assetsToPreload.Find(key);
        return found ? std::pair(found->Count, found->Made) : std::pair(-1, -1);
    };
    EXPECT_EQ(demand("Projectile_Triple"), std::pair(16, 48)) << "The weapon's shots, each of three bullets.";
    EXPECT_EQ(demand("Heal_Number"), std::pair(1, 8));
    EXPECT_EQ(demand("Damage_Number"), std::pair(50, 50));
}

}  // namespace
}  // namespace Tarnwick
