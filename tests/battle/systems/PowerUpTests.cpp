/*
 * Checks how enemy deaths add up to power-up drops and what a picked-up power-up does to the
 * battle. The fixture fills a configuration and a stats cache, a test may still change them, and
 * Start then has the factory set the power-ups up and brings the hero. Pick-ups go straight to the
 * drop system's handler, so no drop has to be walked to. The status power-ups share one
 * parameterised test, fed by a table whose rows bring their own setup and checks.
 */
#include "CombatFixture.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/power_ups/PowerUpsLogicFactory.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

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
        // With one point per dead enemy, the 3 makes a bomb due on every third death.
        powerUps.PowerUpDrops[DropType::BombDrop] = {true, PowerUpType::Bomb, 3, bomb};

        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        // The fixture keeps this reference because the death test fires the reactions of the very
        // object that the cache holds.
        enemyKind = EnemyKind();
        cache->Enemies[1] = enemyKind;
        drops = registry.CreateAndRegister<DropSyphoningSystem>();
    }

    /// Sets the power-ups up from the configuration as it stands, as the battle's loading does, and brings the hero.
    void Start() {
        // Changes to the configuration belong before this call, as in the magnet and status tests.
        registry.CreateAndRegister<PowerUpsLogicFactory>()->Setup();
        player = SpawnPlayer({}, cache->Player);
    }

    // Calls the handler directly with an amount of 1, so the tests check the effect as soon as
    // this returns, without running a frame.
    void Collect(DropType type) { drops->OnCustomDrop(Entity::None, CollectingDropComponent{type, 1}, nullptr); }

    Ref<StatsCache> cache;
    Ref<EnemyStats> enemyKind;
    Ref<DropSyphoningSystem> drops;
    Entity player;
};

TEST_F(PowerUps, EveryThirdDeathDropsTheBomb) {
    Start();
    const Entity enemy = SpawnEnemy({1, 0, 0});
    // The reactions are run by hand on one enemy that stays in place. Deaths 3 and 6 each use up a
    // full pool of 3, and the seventh leaves 1 behind.
    for (int death = 0; death < 7; ++death) UnitReactions::React(&enemyKind->ReactionsOnDeath, enemy, Entity::None);
    EXPECT_THAT(factory->Calls, ElementsAre("drop 201 1", "drop 201 1"));
    EXPECT_FLOAT_EQ(player.Get<PowerUpsDropTrackingComponent>().PoolValue, 1);
}

TEST_F(PowerUps, TheBombKillsTheCrowdAndHalvesTheBoss) {
    Start();
    const Entity grunt = SpawnEnemy({1, 0, 0}, true, 30);
    const Entity boss = SpawnEnemy({2, 0, 0}, true, 100);
    // Nothing else in the setup marks the boss as one. It takes half of its 100, while the grunt
    // takes its whole 30.
    player.Add(BossFightComponent{boss, "Boss"});
    Collect(DropType::BombDrop);
    EXPECT_EQ(grunt.Get<DamageSufferedComponent>().damageSuffered, 30);
    EXPECT_TRUE(grunt.Has<LimitLootComponent>());
    EXPECT_EQ(boss.Get<DamageSufferedComponent>().damageSuffered, 50);
    EXPECT_FALSE(boss.Has<LimitLootComponent>());

    Collect(DropType::MagnetDrop);  // No magnet in this battle.
    // Still 30: a drop type without an entry in PowerUpDrops has no effect.
    EXPECT_EQ(grunt.Get<DamageSufferedComponent>().damageSuffered, 30);
}

TEST_F(PowerUps, TheMagnetPullsInExperienceGoldAndCurrencyOnly) {
    auto magnet = Make<DropDefinition>();
    magnet->DropType = DropType::MagnetDrop;
    configuration->PowerUpsConfiguration->PowerUpDrops[DropType::MagnetDrop] = {true, PowerUpType::Magnet, 3, magnet};
    Start();
    const Entity xp = SpawnDrop({3, 0, 0});
    const Entity bag = Spawn({4, 0, 0}).Add(LyingDropComponent{DropType::BloodBag, 1});
    Collect(DropType::MagnetDrop);
    // Being pulled in shows as a swap of components, from lying to collecting; the blood bag keeps
    // the first.
    EXPECT_TRUE(xp.Has<CollectingDropComponent>());
    EXPECT_FALSE(xp.Has<LyingDropComponent>());
    EXPECT_TRUE(bag.Has<LyingDropComponent>());
}

// One row of the table: configure has to run before Start, and effect runs after each of two
// pick-ups, so it must hold both times.
struct StatusPowerUp {
    const char* kind;
    DropType drop;
    PowerUpType type;
    /// Puts the status of the power-up into the battle's configuration.
    std::function<void(PowerUpsConfiguration&)> configure;
    /// Checks what picking it up did, with an enemy near the hero and another far off.
    std::function<void(Entity player, Entity near, Entity far)> effect;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const StatusPowerUp& powerUp, std::ostream* out) {
    *out << powerUp.kind;
}

// Serves statuses that need nothing but a duration; those with more fields are built in their own
// rows.
template <class T>
Ref<IStatusDefinition> Lasting(float duration) {
    auto definition = Make<T>();
    definition->Duration = duration;
    return definition;
}

const StatusPowerUp statusPowerUps[] = {
    {"Invulnerability", DropType::InvulnerabilityDrop, PowerUpType::Invulnerability,
     [](PowerUpsConfiguration& powerUps) {
         powerUps.InvulnerabilityShield = Lasting<InvulnerabilityStatusDefinition>(5);
     },
     [](Entity player, Entity near, Entity) {
         EXPECT_FLOAT_EQ(player.Get<InvulnerabilityStatusComponent>().TimeLeft, 5);
         EXPECT_FALSE(near.Has<InvulnerabilityStatusComponent>());
     }},
    {"ChainLightning", DropType::ChainLightningDrop, PowerUpType::ChainLightning,
     [](PowerUpsConfiguration& powerUps) {
         const auto chain = Make<ChainStatusDefinition>();
         chain->Duration = 4;
         chain->TargetCount = 3;
         powerUps.ChainStatus = chain;
     },
     [](Entity player, Entity near, Entity) {
         EXPECT_EQ(player.Get<ChainComponent>().TargetCount, 3);
         EXPECT_FALSE(near.Has<ChainComponent>());
     }},
    {"TimeStop", DropType::TimeStopDrop, PowerUpType::TimeStop,
     [](PowerUpsConfiguration& powerUps) {
         const auto stun = Make<StunStatusDefinition>();
         stun->Duration = 3;
         stun->EffectName = "StunEffect";
         powerUps.StunStatus = stun;
         // The hero stands at the origin, so the near enemy at (3, 0, 4) is exactly 5 away and
         // must be stunned, while the far one at (4, 0, 4) is about 5.66 away and must not.
         powerUps.TimeStopRadius = 5;
     },
     [](Entity player, Entity near, Entity far) {
         EXPECT_FLOAT_EQ(near.Get<StunComponent>().TimeLeft, 3);
         EXPECT_FALSE(far.Has<StunComponent>());
         EXPECT_FALSE(player.Has<StunComponent>());
     }},
};

// WithParamInterface adds the parameter to a fixture that is already a test; TestWithParam would
// bring in a second testing::Test base.
class EachStatusPowerUp : public PowerUps, public testing::WithParamInterface<StatusPowerUp> {};

TEST_P(EachStatusPowerUp, PutsItsStatusWhereItsKindSays) {
    const StatusPowerUp& powerUp = GetParam();
    auto& powerUps = *configuration->PowerUpsConfiguration;
    powerUp.configure(powerUps);
    auto drop = Make<DropDefinition>();
    drop->DropType = powerUp.drop;
    powerUps.PowerUpDrops[powerUp.drop] = {true, powerUp.type, 3, drop};
    Start();
    const Entity near = SpawnEnemy({3, 0, 4});
    const Entity far = SpawnEnemy({4, 0, 4});
    GiveVisual(near);
    GiveVisual(far);

    Collect(powerUp.drop);
    powerUp.effect(player, near, far);
    // The source that loading built serves every pick-up: the second finds the status still on and renews it.
    Collect(powerUp.drop);
    // The same numbers again: a renewed status goes back to its full time, for example 5 and not
    // 10.
    powerUp.effect(player, near, far);
}

// The kind becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(PowerUps, EachStatusPowerUp, testing::ValuesIn(statusPowerUps),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
}  // namespace Tarnwick::BattleTests
