#include "CombatFixture.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/power_ups/PowerUpsLogicFactory.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "game_logic/definitions/shared/DropDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class PowerUps : public CombatFixture {
protected:
    PowerUps() {
        configuration->PowerUpsConfiguration = Make<PowerUpsConfiguration>(PowerUpsDefinition{});
        auto& powerUps = *configuration->PowerUpsConfiguration;
        powerUps.DropValuePerEnemy = 1;
        powerUps.BombBossDamagePercentage = 0.5f;
        auto bomb = Make<DropDefinition>();
        bomb->DropType = DropType::BombDrop;
        powerUps.PowerUpDrops[DropType::BombDrop] = {true, PowerUpType::Bomb, 3, bomb};

        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        enemyKind = EnemyKind();
        cache->Enemies[1] = enemyKind;
        drops = registry.CreateAndRegister<DropSyphoningSystem>();
        registry.CreateAndRegister<PowerUpsLogicFactory>()->Setup();
        player = SpawnPlayer({}, cache->Player);
    }

    void Collect(DropType type) { drops->OnCustomDrop(Entity::None, CollectingDropComponent{type, 1}, nullptr); }

    Ref<StatsCache> cache;
    Ref<EnemyStats> enemyKind;
    Ref<DropSyphoningSystem> drops;
    Entity player;
};

TEST_F(PowerUps, EveryThirdDeathDropsTheBomb) {
    const Entity enemy = SpawnEnemy({1, 0, 0});
    for (int death = 0; death < 7; ++death) UnitReactions::React(&enemyKind->ReactionsOnDeath, enemy, Entity::None);
    EXPECT_THAT(factory->Calls, ElementsAre("drop 201 1", "drop 201 1"));
    EXPECT_FLOAT_EQ(player.Get<PowerUpsDropTrackingComponent>().PoolValue, 1);
}

TEST_F(PowerUps, TheBombKillsTheCrowdAndHalvesTheBoss) {
    const Entity grunt = SpawnEnemy({1, 0, 0}, true, 30);
    const Entity boss = SpawnEnemy({2, 0, 0}, true, 100);
    player.Add(BossFightComponent{boss, "Boss"});
    Collect(DropType::BombDrop);
    EXPECT_EQ(grunt.Get<DamageSufferedComponent>().damageSuffered, 30);
    EXPECT_TRUE(grunt.Has<LimitLootComponent>());
    EXPECT_EQ(boss.Get<DamageSufferedComponent>().damageSuffered, 50);
    EXPECT_FALSE(boss.Has<LimitLootComponent>());

    Collect(DropType::MagnetDrop);  // No magnet in this battle.
    EXPECT_EQ(grunt.Get<DamageSufferedComponent>().damageSuffered, 30);
}

TEST_F(PowerUps, TheMagnetPullsInExperienceGoldAndCurrencyOnly) {
    auto magnet = Make<DropDefinition>();
    magnet->DropType = DropType::MagnetDrop;
    configuration->PowerUpsConfiguration->PowerUpDrops[DropType::MagnetDrop] = {true, PowerUpType::Magnet, 3, magnet};
    player = SpawnPlayer({}, cache->Player);  // Its drops are set up anew.
    const Entity xp = SpawnDrop({3, 0, 0});
    const Entity bag = Spawn({4, 0, 0}).Add(LyingDropComponent{DropType::BloodBag, 1});
    Collect(DropType::MagnetDrop);
    EXPECT_TRUE(xp.Has<CollectingDropComponent>());
    EXPECT_FALSE(xp.Has<LyingDropComponent>());
    EXPECT_TRUE(bag.Has<LyingDropComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
