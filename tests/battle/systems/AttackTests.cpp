/*
 * Tests strikes, projectiles, boomerangs and beams, each with the system that moves it on.
 * Attackers are enemies at the origin with strike timings, a target and 4 damage; melee strikes
 * show as damage on the target, ranged ones as lines in a recording generator. Most times are
 * chosen to fall inside a frame, not on its edge, so that a test does not hang on rounding.
 * Nothing in these tests clears the suffered damage, so it adds up over the frames of a test.
 */
#include "CombatFixture.h"
#include "RecordingGenerator.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/AttackSystems.h"
#include "battle/systems/DamageSystems.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Attacks : public CombatFixture {
protected:
    Attacks() { player = SpawnPlayer({0, 0, -30}); }

    // The generator is shared by all stats made here, so shots of several attackers land in one
    // list, in the order they were fired.
    Ref<ProjectileStats> Projectile() {
        const auto stats = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                 *registry.Resolve<IProjectileGeneratorFactory>());
        stats->Generator = generator;
        return stats;
    }

    // The timings and the duration are seconds from now. The target needs a placement, because its
    // position is stored beside it.
    Entity Attacker(std::vector<float> timings, float duration, Entity target) {
        const Entity attacker = SpawnEnemy({0, 0, 0});
        attacker.Add(AttackComponent{StrikeTimings(timings.begin(), timings.end()), duration});
        attacker.Add(TargetComponent{target, PositionOf(target)});
        attacker.Add(DamagingComponent{4});
        return attacker;
    }

    Entity player;
    Ref<RecordingGenerator> generator = Make<RecordingGenerator>();
};

TEST_F(Attacks, AStrikeFiresOnceAtItsTimeAndNotAfterTheAttackEnds) {
    AddSystem<AttackingSystem>();
    // The state changes are only queued by the attack; without this system none would reach the
    // animator, and the check for a missing "state 14" would pass for nothing.
    world.Scheduler.AddSystem(registry.Resolve<IAnimationStateChangeQueue>());
    const Entity attacker = Attacker({0.2f, 0.5f}, 0.4f, player);
    GiveVisual(attacker);
    // 0.6 s in all: the strike at 0.2 s lands, the attack ends at 0.4 s, and the strike at 0.5 s
    // would be due after that.
    for (int frame = 0; frame < 6; ++frame) Step(0.1f);

    EXPECT_EQ(player.Get<DamageSufferedComponent>().damageSuffered, 4);
    EXPECT_FALSE(attacker.Has<AttackComponent>());
    EXPECT_FALSE(attacker.Has<TargetComponent>());
    EXPECT_FALSE(attacker.Has<DamagingComponent>());
    // The second strike never came, so the shot's end was never played.
    EXPECT_THAT(AnimatorOf(attacker).Calls, testing::Not(testing::Contains("state 14")));
}

TEST_F(Attacks, TheLastStrikeEndsTheShot) {
    AddSystem<AttackingSystem>();
    world.Scheduler.AddSystem(registry.Resolve<IAnimationStateChangeQueue>());
    const Entity attacker = Attacker({0.1f}, 1, player);
    GiveVisual(attacker);
    // The attack lasts 1 s, so at 0.15 s the end of the shot can only come from its last strike,
    // not from the end of the attack.
    Step(0.15f);
    EXPECT_THAT(AnimatorOf(attacker).Calls, testing::Contains("state 14"));
}

TEST_F(Attacks, AStunnedAttackerWaitsAndGoesOnWhereItStopped) {
    AddSystem<AttackingSystem>();
    const Entity attacker = Attacker({0.3f}, 1, player);
    Step(0.2f);
    attacker.Add(StunComponent{{nullptr, 5}});
    Step(0.2f);
    // Timings count down to the strike: 0.3 - 0.2 leaves 0.1 s, and the stunned frame takes
    // nothing off. The next 0.2 s then carry it past zero.
    EXPECT_FLOAT_EQ(attacker.Get<AttackComponent>().attackTimings[0], 0.1f);
    attacker.Remove<StunComponent>();
    Step(0.2f);
    EXPECT_TRUE(player.Has<DamageSufferedComponent>());
}

TEST_F(Attacks, AnAttackReactionThatRefusesDropsTheStrike) {
    AddSystem<AttackingSystem>();
    const Entity attacker = Attacker({0.1f}, 1, player);
    // The last argument is the reaction's answer, here a refusal. The log shows that it was asked
    // once, so the strike came due and was dropped.
    React(attacker, &IUnitReactions::ReactionsOnAttack, "attack", false);
    Step(0.2f);
    EXPECT_FALSE(player.Has<DamageSufferedComponent>());
    EXPECT_EQ(reactionLog.size(), 1u);
}

TEST_F(Attacks, ARangedStrikeFiresAtTheTargetOrAlongTheFacing) {
    AddSystem<AttackingSystem>();
    const Entity aimed = Attacker({0.1f}, 1, player);
    aimed.Get<AttackComponent>().projectileStats = Projectile();
    const Entity facing = Attacker({0.1f}, 1, player);
    facing.Get<AttackComponent>().projectileStats = Projectile();
    // This attacker has the same target as the other, yet its shot must follow the orientation set
    // below, which the generator writes down as "along 1 0".
    facing.Get<AttackComponent>().disableProjectileTargeting = true;
    facing.Get<PlacementComponent>().orientation = {1, 0, 0};
    Step(0.2f);

    EXPECT_THAT(generator->Calls, ElementsAre(fmt::format("at {}", player.id), "along 1 0"));
    // A ranged strike does no damage of its own at the moment it fires.
    EXPECT_FALSE(player.Has<DamageSufferedComponent>());
}

TEST_F(Attacks, AStrikeAtAReplacedEntityIsDropped) {
    AddSystem<AttackingSystem>();
    const Entity victim = SpawnEnemy({1, 0, 0});
    const Entity attacker = Attacker({0.1f}, 1, victim);
    manager.DeleteEntity(victim);
    // Same id and same place as the victim, so only the identity of the entity can tell them
    // apart. The attack itself goes on after the dropped strike.
    const Entity newcomer = SpawnEnemy({1, 0, 0});
    ASSERT_EQ(newcomer.id, victim.id);
    Step(0.2f);
    EXPECT_FALSE(newcomer.Has<DamageSufferedComponent>());
    EXPECT_TRUE(attacker.Has<AttackComponent>());
}

TEST_F(Attacks, AProjectileEndsWhenItsHitsOrItsTimeAreUp) {
    AddSystem<ProjectileSystem>();
    const auto stats = Projectile();
    // The two numbers are the seconds and the hits that are left. Each of the first two
    // projectiles has run out of one while it still has plenty of the other.
    const Entity spent = Spawn({}).Add(ProjectileComponent{stats, 10, 0});
    const Entity expired = Spawn({}).Add(ProjectileComponent{stats, 0.05f, 3});
    const Entity flying = Spawn({}).Add(ProjectileComponent{stats, 10, 1});
    Step(0.1f);
    AddSystem<AttackingSystem>();
    world.Scheduler.Run(0);

    EXPECT_TRUE(spent.Has<DestroyedComponent>());
    EXPECT_TRUE(expired.Has<DestroyedComponent>());
    EXPECT_FALSE(flying.Has<DestroyedComponent>());
}

TEST_F(Attacks, AGrowingProjectileWithoutCurvesGrowsOverItsLife) {
    AddSystem<ProjectileSystem>();
    const auto stats = Projectile();
    stats->Growing = true;
    stats->GrowAmount = 2;
    stats->LifeTime = 1;
    // Starts with its whole life of 1 s left, so its age is the share of its growth: 0.25 * 2 =
    // 0.5, then 0.75 * 2 = 1.5.
    const Entity projectile = Spawn({}).Add(ProjectileComponent{stats, 1, 1});
    const auto visual = GiveVisual(projectile);
    Step(0.25f);
    EXPECT_NEAR(visual->GetTransform()->GetLocalScale().x, 0.5f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(visual->GetTransform()->GetLocalScale().x, 1.5f, 1e-4f);
}

TEST_F(Attacks, ABoomerangSlowsWaitsAndComesHomeToRideWithTheHero) {
    AddSystem<BoomerangSystem>();
    const Entity boomerang = Spawn({0, 0, -30}).Add(BoomerangComponent({0, 0, 60}, 1, -0.05f));
    GiveVisual(boomerang);
    auto& flight = boomerang.Get<BoomerangComponent>();

    int outbound = 0;
    // The limit of 100 keeps the test from hanging if the boomerang never turns; the count below
    // then fails.
    while (!flight.boomerangTargetingPlayer && outbound < 100) {
        Step();
        ++outbound;
    }
    EXPECT_EQ(outbound, 20);
    const Vector3 turn = PositionOf(boomerang);
    // It rests at the turning point for two frames. The third takes it back towards the hero at
    // -30, so z falls.
    Step();
    Step();
    EXPECT_TRUE(Vector3::Approximately(PositionOf(boomerang), turn));
    Step();
    EXPECT_LT(PositionOf(boomerang).z, turn.z);

    for (int frame = 0; frame < 200; ++frame) Step();
    EXPECT_TRUE(Vector3::Approximately(PositionOf(boomerang), PositionOf(player)));
    // Once it is home, a small move of the hero must be matched in the very next frame.
    player.Get<PlacementComponent>().position = {0.1f, 0, -30};
    Step();
    EXPECT_TRUE(Vector3::Approximately(PositionOf(boomerang), {0.1f, 0, -30}));
}

TEST_F(Attacks, ABeamTicksWhileItsOwnerStaysInRange) {
    AddSystem<LaserSystem>();
    const auto stats = Make<LaserStats>("Beam", 10, 0.5f, 1, false);
    const Entity owner = SpawnEnemy({0, 0, 0});
    const Entity beam = Spawn({}).Add(LaserComponent{stats}).Add(OwnerComponent{owner});
    beam.Add(TargetComponent{player, PositionOf(player)}).Add(DamagingComponent{3});
    // Just within reach: the beam holds at 10.9 m from its owner and ends at 11 m, further down.
    // The six frames make 1.2 s, which leaves no room for a third hit, so 2 * 3 = 6 damage.
    player.Get<PlacementComponent>().position = {0, 0, 10.9f};
    for (int frame = 0; frame < 6; ++frame) Step(0.2f);

    // Hits at 0.2 and 0.8 s: in the first frame, then in the first frame after the half second.
    EXPECT_EQ(player.Get<DamageSufferedComponent>().damageSuffered, 6);
    player.Get<PlacementComponent>().position = {0, 0, 11};
    Step(0.2f);
    EXPECT_TRUE(beam.Has<DestroyedComponent>());
}

TEST_F(Attacks, ABeamWhoseOwnerDiesGoes) {
    AddSystem<LaserSystem>();
    // Only 1 m from the hero, well within reach, so that the beam can end for no other reason than
    // its dying owner.
    const Entity owner = SpawnEnemy({0, 0, -29});
    const Entity beam = Spawn({}).Add(LaserComponent{Make<LaserStats>("Beam", 10, 0.5f, 1, false)});
    beam.Add(OwnerComponent{owner}).Add(TargetComponent{player, PositionOf(player)});
    owner.Add(DyingComponent{1});
    Step();
    EXPECT_TRUE(beam.Has<DestroyedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
