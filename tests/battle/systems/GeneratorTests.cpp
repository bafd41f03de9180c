/*
 * Checks how projectile generators lay out, aim and steer their volleys. A test describes a volley
 * as a layout, the fixture turns it into projectile stats with a generator, and a trigger call
 * from a fresh shooter makes the shots. The factory of the fixture records each shot as text with
 * its heading and whether it explodes, and most checks compare those lists. Others follow the
 * projectiles themselves through their components, to see them bounce, halt, cross over or get
 * their marks.
 */
#include "CombatFixture.h"
#include "battle/behaviours/generators/ProjectileGenerators.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/UnitStrategies.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "platform/scene/Clock.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;

// One volley to fire and what it should give. The name only labels a failure, and shots can stay
// empty where the test states its expectations elsewhere.
struct Layout {
    const char* name;
    Ref<AProjectileGeneratorDefinition> generator;
    int32_t bullets;
    float dispersion;
    bool absolute;
    /// Headings from the world's forward; the volley is aimed along +x, a quarter turn away.
    std::vector<std::string> shots;
};

class Generators : public CombatFixture {
protected:
    // The player stands 30 m behind the origin, out of the way of the ranges used here.
    Generators() { SpawnPlayer({0, 0, -30}); }

    // Starts from a blank definition and overwrites what a volley depends on. The generator is set
    // last and comes from the definition in the layout. The speed of 5 is what the velocity checks
    // below multiply by.
    Ref<ProjectileStats> Stats(const Layout& layout) {
        const auto stats = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                 *registry.Resolve<IProjectileGeneratorFactory>());
        stats->BulletCount = layout.bullets;
        stats->DispersionAngle = layout.dispersion;
        stats->IsDirectionAbsolute = layout.absolute;
        stats->Speed = 5;
        stats->Generator = registry.Resolve<IProjectileGeneratorFactory>()->Create(layout.generator);
        return stats;
    }

    // Shoots from the origin, so {1, 0, 0} means a heading of 90 degrees. The calls are cleared
    // after the shooter is spawned, which leaves nothing but the volley in the result.
    std::vector<std::string> Volley(const Layout& layout) {
        const auto stats = Stats(layout);
        const Entity shooter = SpawnEnemy({0, 0, 0});
        shooter.Add(DamagingComponent{3});
        factory->Calls.clear();
        stats->Generator->Trigger(shooter, stats, Vector3{1, 0, 0});
        return factory->Calls;
    }
    /// The volley of a generator that aims at its shooter's target, here 4 m along +x.
    std::vector<std::string> AimedVolley(const Ref<ProjectileStats>& stats) {
        const Entity shooter = SpawnEnemy({0, 0, 0});
        shooter.Add(DamagingComponent{3});
        factory->Calls.clear();
        stats->Generator->Trigger(shooter, stats, AttackComponent{}, TargetComponent{{}, {4, 0, 0}});
        return factory->Calls;
    }
};

TEST_F(Generators, EachSpreadLaysItsVolleyOutAsItsKindSays) {
    // Builds entries as the factory writes them, such as "shot 70 false", where the last word
    // tells whether the shot explodes.
    const auto shots = [](std::initializer_list<const char*> headings, bool explodes = false) {
        std::vector<std::string> calls;
        for (const char* heading : headings) calls.push_back(fmt::format("shot {} {}", heading, explodes));
        return calls;
    };
    // Three at 40 degrees apart; the fans lean half a step aside, the forward spread is even about the aim, and the
    // absolute one turns from the world's forward one way only.
    const Layout layouts[] = {
        {"forward", Make<ForwardProjectileGeneratorDefinition>(), 3, 40, false, shots({"70", "90", "110"})},
        {"fan", Make<FanProjectileGeneratorDefinition>(), 3, 40, false, shots({"30", "70", "110"})},
        {"fan of one", Make<FanProjectileGeneratorDefinition>(), 1, 40, false, shots({"90"})},
        {"firework", Make<FireworkProjectileGeneratorDefinition>(), 2, 40, false, shots({"50", "90"}, true)},
        {"absolute", Make<AbsoluteProjectileGeneratorDefinition>(), 4, 90, true, shots({"0", "22.5", "45", "67.5"})},
        {"none", Make<ForwardProjectileGeneratorDefinition>(), 0, 40, false, {}},
    };
    // The forward kind shares the dispersion among the gaps: 40 / (3 - 1) = 20. The fan takes 40
    // as the step itself and starts 40 * 3 / 2 = 60 before the aim, hence 30, 70, 110; a fan of
    // one goes straight. The firework follows the fan, starting 40 before the aim for two bullets.
    // The absolute kind divides by the number of bullets, 90 / 4 = 22.5.
    for (const Layout& layout : layouts) EXPECT_EQ(Volley(layout), layout.shots) << layout.name;
}

TEST_F(Generators, AVolleyWhoseTemplateIsStillLoadingFiresTheRestInOrderOnceItIsForAsLongAsItsShooterLasts) {
    const auto stats = Stats({"forward", Make<ForwardProjectileGeneratorDefinition>(), 3, 40, false, {}});
    const auto& flying = manager.GetListFor<MovementComponent>();
    for (const bool shooterLasts : {true, false}) {
        const Entity shooter = SpawnEnemy({0, 0, 0});
        shooter.Add(DamagingComponent{3});
        factory->Calls.clear();
        // One template is ready, and any later shot is held until ReleaseShots.
        factory->ShotsLoaded = 1;
        factory->HoldShots = true;
        // Projectiles from the first pass are still flying in the second, so the counts are taken
        // relative to this one.
        const int32_t before = flying.Count();
        stats->Generator->Trigger(shooter, stats, Vector3{1, 0, 0});
        // The first is made and set off at once; the second waits for its template, and the third for the second.
        EXPECT_EQ(factory->Calls, (std::vector<std::string>{"shot 70 false", "shot 90 false"}));
        EXPECT_EQ(flying.Count(), before + 1);

        // The shooter goes while the second shot waits. That shot was already asked for and still
        // flies, but the third must not be asked for.
        if (!shooterLasts) manager.DeleteEntity(shooter);
        factory->ReleaseShots();
        const auto fired = shooterLasts ? std::vector<std::string>{"shot 70 false", "shot 90 false", "shot 110 false"}
                                        : std::vector<std::string>{"shot 70 false", "shot 90 false"};
        EXPECT_EQ(factory->Calls, fired) << shooterLasts;
        EXPECT_EQ(flying.Count(), before + std::ssize(fired)) << "Each one made is set off. " << shooterLasts;
    }
}

TEST_F(Generators, AHeadChargersVolleyHaltsAndCrossesOverWithoutTouchingWhatTookTheSlotOfASpentProjectile) {
    const auto stats = Stats({"curving", Make<CurvingProjectileGeneratorDefinition>(), 2, 40, false, {}});
    // Halting and crossing over belong to the curving kind, so the generator is needed as its own
    // type.
    const auto curving = Cast<CurvingProjectileGenerator>(stats->Generator);
    const Entity shooter = SpawnEnemy({0, 0, 0});
    curving->Trigger(shooter, stats, Vector3{1, 0, 0});
    const auto& flying = manager.GetListFor<MovementComponent>();
    ASSERT_EQ(flying.Count(), 2);
    // The ids are copied because deleting a projectile changes the list they come from.
    const std::vector<int32_t> shots(flying.EntityIds().begin(), flying.EntityIds().end());

    // The first is spent, and a bystander that moves takes its slot.
    manager.DeleteEntity(manager.GetEntity(shots.front()));
    const Entity bystander = Spawn({5, 0, 5}).Add(MovementComponent(Vector3{0, 0, 1}, 1));
    // The test means something only if the id really is used again, so it stops here if it is not.
    ASSERT_EQ(bystander.id, shots.front());
    // Halting takes the movement component away from the shooter's projectiles. The bystander now
    // carries the id of one of them and must keep its own, so an id alone is not proof that a
    // projectile is still the same one.
    curving->StopMyProjectiles(shooter.id);
    ASSERT_TRUE(bystander.Has<MovementComponent>());
    EXPECT_FALSE(manager.GetEntity(shots.back()).Has<MovementComponent>()) << "The volley halts.";
    curving->CurveMyProjectiles(shooter.id);
    // Curving gives the halted projectile a movement again; the bystander's velocity must stay as
    // it was set.
    EXPECT_EQ(bystander.Get<MovementComponent>().velocity, (Vector3{0, 0, 1}));
    EXPECT_TRUE(manager.GetEntity(shots.back()).Has<MovementComponent>()) << "It sets off again, crossed over.";
}

TEST_F(Generators, TheAimedKindsFireAtTheTargetsPlaceAndMarkTheirShots) {
    const auto headings = [](std::initializer_list<const char*> degrees) {
        std::vector<std::string> calls;
        for (const char* heading : degrees) calls.push_back(fmt::format("shot {} false", heading));
        return calls;
    };
    // Side by side, opening outwards by the dispersion across the volley.
    const auto plain = Stats({"default", Make<DefaultProjectileGeneratorDefinition>(), 3, 40, false, {}});
    EXPECT_EQ(AimedVolley(plain), headings({"70", "90", "110"}));
    // The default kind leaves its shots without the bounce mark, so the count of 2 below comes
    // from the bouncing volley alone.
    EXPECT_EQ(manager.GetListFor<BounceComponent>().Count(), 0);

    const auto bouncingDefinition = Make<BouncingProjectileGeneratorDefinition>();
    bouncingDefinition->DirectionStrategy = DirectionStrategy::Reflection;
    const auto bouncing = Stats({"bouncing", bouncingDefinition, 2, 20, false, {}});
    bouncing->BounceCount = 2;
    // A dispersion of 20 across two shots puts them 10 degrees to either side of the aim.
    EXPECT_EQ(AimedVolley(bouncing), headings({"80", "100"}));
    const auto& bouncers = manager.GetListFor<BounceComponent>();
    ASSERT_EQ(bouncers.Count(), 2);
    const Entity bouncer = manager.GetEntity(*bouncers.EntityIds().begin());
    // The number of bounces is handed from the stats to the projectile.
    EXPECT_EQ(bouncer.Get<BounceComponent>().bounceCount, 2);
    // A hit straight ahead sends it straight back, at its speed.
    GiveVisual(bouncer);
    bouncer.Get<PlacementComponent>().orientation = Vector3::Right;
    // For a projectile in flight the third argument is the point of contact, here 1 m ahead on its
    // heading, and the call turns the projectile instead of firing a new volley.
    bouncing->Generator->Trigger(bouncer, bouncing, PositionOf(bouncer) + Vector3::Right);
    EXPECT_THAT(bouncer.Get<MovementComponent>().velocity, Near(Vector3::Left * 5));

    const auto boomerangDefinition = Make<BoomerangProjectileGeneratorDefinition>();
    boomerangDefinition->BoomerangCoefficient = -0.25f;
    // Laid out like the fan: two shots at a step of 40 begin 40 before the aim, at 50 and 90. Each
    // one carries the coefficient of the definition.
    EXPECT_EQ(Volley({"boomerang", boomerangDefinition, 2, 40, false, {}}), headings({"50", "90"}));
    const auto& returning = manager.GetListFor<BoomerangComponent>();
    ASSERT_EQ(returning.Count(), 2);
    for (const int32_t id : returning.EntityIds())
        EXPECT_FLOAT_EQ(manager.GetEntity(id).Get<BoomerangComponent>().boomerangCoefficient, -0.25f);
}

TEST_F(Generators, AMetronomeSwingsItsVolleyToAndFroAboutTheAimInItsPeriod) {
    const auto definition = Make<MetronomeProjectileGeneratorDefinition>();
    definition->Period = 4;
    const auto stats = Stats({"metronome", definition, 2, 30, false, {}});
    stats->LateralSeparation = 10;
    std::vector<std::vector<std::string>> volleys;
    // The clock may not stand at zero when the test begins, so times are measured from here.
    const float start = FrameTime::Now();
    for (const float at : {0.f, 1.f, 3.f}) {
        // Steps only what is missing to reach the next time: 0, then 1, then 2 seconds. Each
        // volley comes from a new shooter, so the swing must not start afresh with the shooter.
        StepSeconds(at - (FrameTime::Now() - start));
        volleys.push_back(AimedVolley(stats));
    }
    const auto shots = [](const char* left, const char* right) {
        return std::vector<std::string>{fmt::format("shot {} false", left), fmt::format("shot {} false", right)};
    };
    // Its two bullets lie 20 degrees apart about the aim, along +x; a quarter period on the volley has swung its
    // dispersion of 30 one way, and three quarters on the other.
    EXPECT_THAT(volleys, ElementsAre(shots("80", "100"), shots("110", "130"), shots("50", "70")));
}

// Of the three enemies one stands at the point of contact and is passed over, and one lies beyond
// the reach of 10, which leaves the one at {0, 0, 4}. With a single candidate the outcome is
// certain.
TEST_F(Generators, ABounceToTheClosestEnemiesPassesOverTheOneJustHitAndThoseOutOfReach) {
    AddSystem<TargetingTreeSystem>();
    const auto definition = Make<BouncingProjectileGeneratorDefinition>();
    definition->DirectionStrategy = DirectionStrategy::ClosestEnemy;
    definition->ClosestEnemyCount = 2;
    definition->MaxEnemyDistance = 10;
    const auto stats = Stats({"bouncing", definition, 1, 0, false, {}});
    const Vector3 contact{1, 0, 0};
    SpawnEnemy(contact);
    SpawnEnemy({0, 0, 4});
    SpawnEnemy({20, 0, 0});
    const Entity bouncer = Spawn({0, 0, 0});
    GiveVisual(bouncer);
    bouncer.Get<PlacementComponent>().orientation = Vector3::Right;
    // Runs the targeting system once with the enemies in place before the bounce looks for them.
    Step();

    stats->Generator->Trigger(bouncer, stats, contact);
    // The new heading runs from the point of contact at {1, 0, 0}, not from the bouncer at the
    // origin, to the enemy at {0, 0, 4}, which gives {-1, 0, 4} before it is scaled to the speed
    // of 5.
    EXPECT_THAT(bouncer.Get<MovementComponent>().velocity, Near(Vector3(-1, 0, 4).Normalized() * 5));

    // With no room beyond the enemy just hit, there is nobody to bounce to, and the heading stays.
    definition->ClosestEnemyCount = 0;
    // Faced along +x again so that the expected heading does not hang on the bounce before. The
    // changed count takes effect without a new generator, so the definition is read at each
    // trigger.
    bouncer.Get<PlacementComponent>().orientation = Vector3::Right;
    stats->Generator->Trigger(bouncer, stats, contact);
    EXPECT_THAT(bouncer.Get<MovementComponent>().velocity, Near(Vector3::Right * 5));
}

TEST_F(Generators, AChainGeneratorFiresNothingAndStrikesTheNearestWithItsLightning) {
    AddSystem<TargetingTreeSystem>();
    const auto lightning = Make<ChainLightningStatusDefinition>();
    lightning->Duration = 1;
    lightning->DamageMultiplier = 2;
    lightning->ChainExclusionTime = 0.5f;
    const auto chain = Make<ChainStatusDefinition>();
    chain->Duration = 3;
    chain->ChainStatus = lightning;
    chain->Range = 5;
    chain->TargetCount = 2;
    chain->BounceCount = 1;
    // The shooter is an enemy, so its lightning looks for the player's side, to which the minions
    // belong. The player, 30 m off, is beyond the range of 5.
    chain->TargetingSide = Side::Player;
    const auto stats = Stats({"chain", Make<ChainProjectileGeneratorDefinition>(), 3, 0, false, {}});
    stats->StatusesApplyOnAttack.push_back(Status(chain));
    const Entity first = SpawnMinion({1, 0, 0}, MinionKind());
    const Entity second = SpawnMinion({2, 0, 0}, MinionKind());
    const Entity far = SpawnMinion({9, 0, 0}, MinionKind());
    Step();

    const std::vector<std::string> calls = AimedVolley(stats);
    // The stats ask for 3 bullets, yet no shot may be recorded; the two chain entries match the
    // two minions struck.
    EXPECT_EQ(std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("shot"); }), 0);
    EXPECT_EQ(std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("chain"); }), 2);
    for (const Entity target : {first, second}) {
        // Exactly one blow each: 3 times the multiplier of 2. The exclusion mark keeps the
        // lightning that bounces from one minion from striking the other again.
        EXPECT_EQ(target.Get<DamageSufferedComponent>().damageSuffered, 6) << "Twice the shooter's blow of 3.";
        EXPECT_TRUE(target.Has<ChainLightningExclusionComponent>());
    }
    // At 9 m this minion is out of range of the shooter and also, at 7 m, of the nearest minion
    // struck, so neither the first strike nor the bounce reaches it.
    EXPECT_FALSE(far.Has<DamageSufferedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
