// Each minion logic on its main road: whom it picks, where it goes, when it strikes, and the state it ends a step in.
#include "LogicFixture.h"
#include "battle/model/UnitStrategies.h"
#include "platform/navigation/NavigationAgent.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

// Puts a hero into the world before each test body runs. The distances in the tests are measured
// from it and from the defaults of MinionOf: aggro range 8, attack range 2, keep distance 2 and
// maximum distance 6.
class MinionLogics : public LogicFixture {
protected:
    // The defaults put the hero at the origin with an engagement range of 20, so a minion at x =
    // 25 is out of range and one at x = 5 is not.
    MinionLogics() { hero = Hero(); }

    Entity hero;
};

/// Where a default minion and one enemy stand, and what the minion does about it in one step.
struct DefaultCase {
    const char* name;
    // Applied to a fresh logic before the minion is made, so no case inherits the options of
    // another.
    std::function<void(DefaultMinionLogicDefinition&)> options;
    Vector3 minion;
    // Left empty, no enemy is spawned and the minion starts without a target.
    std::optional<Vector3> enemy;
    MinionState state;
    // Read from the presence of a NavigationComponent after the step, not from a change of
    // position, since nothing in this world walks.
    bool walks;
    bool attacks;
    bool keepsTarget;
};

// The positions select the branch. From x = 2 an enemy at x = 7 is 5 away, inside the aggro range
// of 8 but outside the attack range of 2, so it is approached. One at x = 3.5 is 1.5 away and is
// struck. At x = 25 the minion is past the hero's range of 20 and returns, unless the break
// distance of 30 still covers it.
TEST_F(MinionLogics, ADefaultMinionFollowsEngagesAttacksAndReturnsByWhereItStands) {
    const auto noOptions = [](DefaultMinionLogicDefinition&) {};
    const DefaultCase cases[] = {
        {"alone it takes its place by the hero", noOptions, {5, 0, 0}, {}, MinionState::Following, true, false, false},
        {"an enemy in aggro range is approached",
         noOptions,
         {2, 0, 0},
         Vector3{7, 0, 0},
         MinionState::Engaging,
         true,
         false,
         true},
        {"an enemy in reach is struck",
         noOptions,
         {2, 0, 0},
         Vector3{3.5f, 0, 0},
         MinionState::Engaging,
         false,
         true,
         true},
        {"a minion told not to attack only gives up its place",
         [](auto& logic) { logic.DontAttack = true; },
         {2, 0, 0},
         Vector3{3.5f, 0, 0},
         MinionState::Engaging,
         false,
         false,
         true},
        {"beyond the engagement range it runs back, next to an enemy or not",
         noOptions,
         {25, 0, 0},
         Vector3{25, 0, 1},
         MinionState::Returning,
         true,
         false,
         false},
        {"one that is back within the break distance follows",
         [](auto& logic) { logic.ReturnBreakDistance = 30; },
         {25, 0, 0},
         {},
         MinionState::Following,
         true,
         false,
         false},
    };
    // The names bind by position, so they must stay in the order of the fields of DefaultCase.
    for (const auto& [name, options, at, enemyAt, state, walks, attacks, keepsTarget] : cases) {
        const auto logic = Make<DefaultMinionLogicDefinition>();
        options(*logic);
        const Entity minion = Minion(at, MinionOf(logic));
        const Entity enemy = enemyAt ? SpawnEnemy(*enemyAt) : Entity::None;
        // A target chosen earlier, which a returning minion must drop.
        if (!enemy.IsNone()) minion.Add(TargetComponent{enemy, *enemyAt, 1});
        Think();

        EXPECT_EQ(minion.Get<MinionBehaviourComponent>().minionState, state) << name;
        // An enemy in reach ends the walk as well as starting the attack, so a case never expects
        // both in the same step.
        EXPECT_EQ(minion.Has<NavigationComponent>(), walks) << name;
        EXPECT_EQ(minion.Has<AttackComponent>(), attacks) << name;
        EXPECT_EQ(minion.Has<TargetComponent>(), keepsTarget) << name;
        if (attacks) {
            EXPECT_THAT(minion.Get<AttackComponent>().attackTimings, ElementsAre(1.0f / 3)) << name;
            EXPECT_EQ(minion.Get<DamagingComponent>().damage, 10) << name;
            // The strike marks the enemy with the minion as its sticky target, which is how the
            // test sees that it was provoked.
            EXPECT_EQ(enemy.Get<StickyTargetComponent>().targetEntity, minion) << name << ": the enemy fights back.";
            EXPECT_THAT(minion.Get<PlacementComponent>().orientation, Near(Vector3::Right)) << name;
            EXPECT_THAT(States(minion), ElementsAre("state 3")) << name;
        }
        // The cases share one world. A unit left behind would be a candidate target, or take a
        // place in the formation, in the next case.
        manager.DeleteEntity(minion);
        if (!enemy.IsNone()) manager.DeleteEntity(enemy);
    }
}

TEST_F(MinionLogics, ADefaultMinionAimsPastItsTargetAndAtTheWalkerItsSpeed) {
    const Entity minion = Minion({2, 0, 0}, MinionOf(Make<DefaultMinionLogicDefinition>()));
    SpawnEnemy({7, 0, 0});
    Think();
    EXPECT_THAT(Destination(minion), Near(Vector3{7 + 0.8f * 2, 0, 0})) << "0.8 of its attack range beyond.";
    EXPECT_EQ(AgentOf(minion)->Speed, 4);
    EXPECT_THAT(States(minion), ElementsAre("state 1"));

    // Returning, it runs at its returning speed.
    minion.Get<PlacementComponent>().position = {25, 0, 0};
    // Takes away the walk that the first step ordered, so that the returning step starts without a
    // destination left over from the chase.
    minion.Remove<NavigationComponent>();
    Think();
    EXPECT_EQ(AgentOf(minion)->Speed, 6);
}

// The enemy is 7 away, within the aggro range of 8 but beyond the attack range of 2, so the minion
// would normally walk. With a speed of 0.05 and a slow of 100 it gets a zero velocity instead of a
// destination, and still turns towards the enemy along positive z.
TEST_F(MinionLogics, ADefaultMinionSlowedToAStandstillWaitsForItsTargetFacingIt) {
    const auto kind =
        MinionOf(Make<DefaultMinionLogicDefinition>(), [](MinionDefinition& minion) { minion.MovementSpeed = 0.05f; });
    const Entity minion = Minion({2, 0, 0}, kind);
    SlowComponent slow;
    slow.SlowAmount = 100;
    minion.Add(slow);
    SpawnEnemy({2, 0, 7});
    Think();
    EXPECT_FALSE(minion.Has<NavigationComponent>());
    EXPECT_EQ(minion.Get<MovementComponent>().velocity, Vector3::Zero);
    EXPECT_THAT(minion.Get<PlacementComponent>().orientation, Near(Vector3::Forward));
}

// The first enemy is 6 from the minion and the later one 4, both inside the aggro range of 8.
// Distance alone would favour the newcomer, so the option decides whether the target changes.
TEST_F(MinionLogics, ADefaultMinionKeepsItsTargetUnlessToldToPickTheNearestEachStep) {
    for (const bool keepChoosing : {false, true}) {
        const auto logic = Make<DefaultMinionLogicDefinition>();
        logic->KeepChoosingClosestEnemy = keepChoosing;
        const Entity minion = Minion({0, 0, 5}, MinionOf(logic));
        const Entity first = SpawnEnemy({6, 0, 5});
        Think();
        // An assertion that ends the test, because the comparison after the second enemy appears
        // means nothing unless the first was chosen.
        ASSERT_EQ(TargetOf(minion), first);

        const Entity nearer = SpawnEnemy({0, 0, 9});
        Think();
        EXPECT_EQ(TargetOf(minion), keepChoosing ? nearer : first) << keepChoosing;
        for (const Entity entity : {minion, first, nearer}) manager.DeleteEntity(entity);
    }
}

// After the strike, a minion that stops has a MovementComponent and no destination, while one that
// does not stop has no MovementComponent and gets a destination on the next step.
TEST_F(MinionLogics, ADefaultMinionThatStopsToAttackIsHeldWhileOneThatDoesNotChasesOn) {
    for (const bool stops : {true, false}) {
        const auto logic = Make<DefaultMinionLogicDefinition>();
        logic->StopWhileAttacking = stops;
        const Entity minion = Minion({2, 0, 0}, MinionOf(logic));
        const Entity enemy = SpawnEnemy({3.5f, 0, 0});
        Think();
        ASSERT_TRUE(minion.Has<AttackComponent>()) << stops;
        EXPECT_EQ(minion.Has<MovementComponent>(), stops) << stops;

        // While the attack lasts, the minion goes for where its target stood.
        Think();
        EXPECT_EQ(minion.Has<NavigationComponent>(), !stops) << stops;
        // The destination is the target's own position, x = 3.5, without the 0.8 of the attack
        // range that an approach adds; that would give 5.1.
        if (!stops) EXPECT_THAT(Destination(minion), Near(Vector3{3.5f, 0, 0}));
        manager.DeleteEntity(minion);
        manager.DeleteEntity(enemy);
    }
}

// Both walkers are closer to the enemy called near: the first at 3 against about 3.54 for the
// other, the second at about 3.04 against 3.5. The second takes the farther one because the first
// has already claimed the nearer, so the order in which the walkers are made matters.
TEST_F(MinionLogics, GhostWalkersWithDifferentTargetsClaimOneEnemyEachAndABondOutlastsTheLeash) {
    const auto logic = Make<GhostWalkerLogicDefinition>();
    logic->DifferentTargets = true;
    logic->AttackDistance = 1;
    const auto kind = MinionOf(logic);
    const Entity first = Minion({0, 0, 3}, kind);
    const Entity second = Minion({0, 0, 3.5f}, kind);
    const Entity near = SpawnEnemy({3, 0, 3});
    const Entity far = SpawnEnemy({-3.5f, 0, 3.5f});
    Think();

    EXPECT_EQ(TargetOf(first), near);
    EXPECT_EQ(TargetOf(second), far) << "The nearer one was taken.";
    // The bond is kept on both sides: the enemy names its attacker in an ExclusiveTargetComponent,
    // and the walker names its enemy in a StickyTargetComponent.
    EXPECT_EQ(near.Get<ExclusiveTargetComponent>().attacker, first);
    EXPECT_EQ(second.Get<StickyTargetComponent>().targetEntity, far);
    // The enemy at x = 3 plus the AttackDistance of 1 gives x = 4.
    EXPECT_THAT(Destination(first), Near(Vector3{4, 0, 3})) << "It walks on through its target.";
    EXPECT_EQ(first.Get<MinionBehaviourComponent>().minionState, MinionState::Engaging);

    // Far from its owner, a bound walker stays with its enemy; an unbound one goes back.
    hero.Get<PlacementComponent>().position = {-20, 0, 0};
    manager.DeleteEntity(far);
    Think();
    EXPECT_EQ(first.Get<MinionBehaviourComponent>().minionState, MinionState::Engaging);
    EXPECT_EQ(TargetOf(first), near);
    EXPECT_FALSE(second.Has<StickyTargetComponent>()) << "Its enemy is gone.";
    // The previous step cleared the broken bond; the state is read after one more step, when the
    // walker has no bond left to hold it.
    Think();
    EXPECT_EQ(second.Get<MinionBehaviourComponent>().minionState, MinionState::Returning);
}

// With the same options as above the point to reach is x = 4, which is 4 from the walker and
// inside the GhostWalkDistance of 5. It is therefore moved by a velocity of 4 along x, without a
// NavigationComponent and with its agent off the mesh.
TEST_F(MinionLogics, AGhostWalkerGlidesOffTheMeshOnlyWhenBoundAndNearItsPoint) {
    const auto logic = Make<GhostWalkerLogicDefinition>();
    logic->DifferentTargets = true;
    logic->AttackDistance = 1;
    logic->GhostWalkDistance = 5;
    const Entity walker = Minion({0, 0, 3}, MinionOf(logic));
    SpawnEnemy({3, 0, 3});
    Think();

    EXPECT_FALSE(walker.Has<NavigationComponent>());
    EXPECT_THAT(walker.Get<MovementComponent>().velocity, Near(Vector3{4, 0, 0})) << "At its speed, flat.";
    EXPECT_EQ(walker.Get<FollowTargetComponent>().Speed, 4);
    EXPECT_FALSE(AgentOf(walker)->IsOnMesh()) << "Its agent is off.";
}

// The giant's own distance from its owner decides how far from the owner an enemy may be. At 1,
// inside the keep distance of 2, the limit is the maximum distance of 6, and the enemy 5 from the
// hero is taken. At 4 the limit drops to 2, and the same enemy is ignored.
TEST_F(MinionLogics, AGiantTakesEnemiesNearItsOwnerAndWalksOntoThemWithoutAttacking) {
    const auto kind = MinionOf(Make<GiantMinionLogicDefinition>());
    struct GiantCase {
        const char* name;
        Vector3 giant;
        bool engages;
    };
    const GiantCase cases[] = {
        {"close to its owner it takes enemies up to its maximum distance", {1, 0, 0}, true},
        {"farther out only those within its keep distance", {4, 0, 0}, false},
    };
    // One enemy serves both cases, as the giant never gets an AttackComponent.
    SpawnEnemy({0, 0, 5});
    for (const auto& [name, at, engages] : cases) {
        const Entity giant = Minion(at, kind);
        Think();
        EXPECT_EQ(giant.Get<MinionBehaviourComponent>().minionState,
                  engages ? MinionState::Engaging : MinionState::Following)
            << name;
        EXPECT_FALSE(giant.Has<AttackComponent>()) << name;
        if (engages) {
            EXPECT_THAT(Destination(giant), Near(Vector3{0, 0, 5})) << name;
            // Engaging takes the giant out of the formation, which would otherwise go on assigning
            // it a place by its owner.
            EXPECT_FALSE(formation.IsInFormation(giant)) << name;
        }
        manager.DeleteEntity(giant);
    }
}

// Checks the familiar first alone and then with an enemy 1.5 away, inside the attack range of 2.
// DontAttack suppresses the strike and the provocation, but the familiar still engages and turns.
TEST_F(MinionLogics, AFamiliarHoversInItsFormationFacesWithItsOwnerAndStrikesWhatComesNear) {
    for (const bool dontAttack : {false, true}) {
        const auto logic = Make<FamiliarLogicDefinition>();
        logic->DontAttack = dontAttack;
        const Entity familiar = Minion({1, 0, 1}, MinionOf(logic));
        // Holds before the first Think, so joining the formation is part of making the unit and
        // not of a behaviour step.
        EXPECT_TRUE(formation.IsInFormation(familiar));
        EXPECT_EQ(familiar.Get<MovementComponent>().velocity, Vector3::Zero);

        hero.Get<PlacementComponent>().orientation = Vector3::Right;
        Think();
        EXPECT_EQ(familiar.Get<PlacementComponent>().orientation, Vector3::Right);
        EXPECT_THAT(States(familiar), ElementsAre("state 1"));
        EXPECT_FALSE(familiar.Has<NavigationComponent>()) << "The formation carries it.";

        const Entity enemy = SpawnEnemy({1, 0, 2.5f});
        Think();
        EXPECT_EQ(familiar.Get<MinionBehaviourComponent>().minionState, MinionState::Engaging);
        // The owner still faces right, so this shows that facing an enemy takes precedence over
        // copying the owner.
        EXPECT_THAT(familiar.Get<PlacementComponent>().orientation, Near(Vector3::Forward));
        EXPECT_EQ(familiar.Has<AttackComponent>(), !dontAttack) << dontAttack;
        EXPECT_EQ(enemy.Has<StickyTargetComponent>(), !dontAttack) << dontAttack;
        manager.DeleteEntity(familiar);
        manager.DeleteEntity(enemy);
    }
}

// The minion stands about 14 from the hero, well past the maximum distance of 6, and does not go
// back. Its walks come from the command component, and an enemy in reach interrupts them.
TEST_F(MinionLogics, AnUnboundMinionGoesWhereItIsSentAndProvokesWhatItStrikes) {
    const auto kind =
        MinionOf(Make<UnboundMinionLogicDefinition>(), [](MinionDefinition& minion) { minion.CantBeTargeted = true; });
    const Entity minion = Minion({10, 0, 10}, kind);
    Think();
    EXPECT_FALSE(minion.Has<NavigationComponent>()) << "No leash, and no command yet.";

    // The command is 0.05 away, close enough to count as arrived, so no walk starts that would end
    // at once.
    minion.Add(MovementCommandDestinationComponent{{10.05f, 0, 10}});
    Think();
    EXPECT_FALSE(minion.Has<NavigationComponent>()) << "It is there already.";

    minion.Get<MovementCommandDestinationComponent>().desiredDestination = {15, 0, 10};
    Think();
    EXPECT_THAT(Destination(minion), Near(Vector3{15, 0, 10}));
    EXPECT_THAT(States(minion), ElementsAre("state 1"));

    // The enemy is 1.5 away, within the attack range of 2, while the command to x = 15 is still in
    // place. The minion stops first and then strikes, hence "state 0" before "state 3".
    const Entity enemy = SpawnEnemy({11.5f, 0, 10});
    Think();
    EXPECT_FALSE(minion.Has<NavigationComponent>());
    EXPECT_EQ(minion.Get<MovementComponent>().velocity, Vector3::Zero);
    EXPECT_TRUE(minion.Has<AttackComponent>());
    EXPECT_EQ(enemy.Get<StickyTargetComponent>().targetEntity, minion) << "Even one that cannot be targeted.";
    EXPECT_THAT(States(minion), ElementsAre("state 0", "state 3"));
}

// No enemy is spawned, so the bombardment starts without a target. The three positions, 4, 1 and
// 10 from the hero, fall between, inside and beyond the keep distance of 2 and the maximum
// distance of 6.
TEST_F(MinionLogics, ABombardierKeepsABombardmentGoingAndMovesOnlyBeyondItsLeash) {
    const auto aoe = tables.Add<AoeDefinition>(7, "Shell");
    aoe->Radius = 1;
    const auto logic = Make<BombardierLogicDefinition>();
    // Must be the id under which the area definition was added to the tables above.
    logic->Aoe = 7;
    logic->ProjectileTime = 0.4f;
    logic->ProjectileAddressable = "Shell";
    const auto kind = MinionOf(logic);
    struct BombardierCase {
        const char* name;
        Vector3 at;
        bool walks;
        std::vector<std::string> states;
    };
    const BombardierCase cases[] = {
        {"between its keep and its maximum distance it stands", {4, 0, 0}, false, {"state 3"}},
        {"inside its keep distance it stops first", {1, 0, 0}, false, {"state 0", "state 3"}},
        {"beyond its maximum distance it goes to its place", {10, 0, 0}, true, {"state 1", "state 3"}},
    };
    for (const auto& [name, at, walks, states] : cases) {
        const Entity bombardier = Minion(at, kind);
        Think();
        EXPECT_EQ(bombardier.Has<NavigationComponent>(), walks) << name;
        EXPECT_EQ(States(bombardier), states) << name;
        const auto& bombardment = bombardier.Get<BombardmentComponent>();
        EXPECT_EQ(bombardment.minRange, 2) << name;
        EXPECT_EQ(bombardment.maxRange, 2) << name;
        EXPECT_EQ(bombardment.telegraphStartDuration, 0.4f) << name;
        ASSERT_TRUE(bombardment.bulletAddressable) << name;
        EXPECT_EQ(*bombardment.bulletAddressable, "Shell") << name;
        EXPECT_EQ(bombardier.Get<DamagingComponent>().damage, 10) << name;

        // While one runs, no other starts.
        bombardier.Remove<DamagingComponent>();
        Think();
        EXPECT_FALSE(bombardier.Has<DamagingComponent>()) << name;
        manager.DeleteEntity(bombardier);
    }
}

// The gunner fires at an enemy 5 away, beyond its attack range of 2 but inside its aggro range of
// 8. While it has a target the agent's own turning is switched off, so that the logic can set the
// body's direction.
TEST_F(MinionLogics, AMovingGunnerShootsTheNearestEnemyWithItsBodyTurnedThatWay) {
    const Entity gunner = Minion({4, 0, 0}, MinionOf(Make<MovingGunnerLogicDefinition>()));
    Think();
    EXPECT_TRUE(AgentOf(gunner)->UpdateRotation) << "With nothing to shoot the agent turns it.";
    EXPECT_FALSE(gunner.Has<AttackComponent>());

    const Entity enemy = SpawnEnemy({4, 0, 5});
    Think();
    EXPECT_FALSE(AgentOf(gunner)->UpdateRotation);
    EXPECT_EQ(TargetOf(gunner), enemy);
    EXPECT_TRUE(gunner.Has<AttackComponent>());
    EXPECT_THAT(gunner.Get<PlacementComponent>().orientation, Near(Vector3::Forward));
    EXPECT_THAT(States(gunner), ElementsAre("state 3"));

    // The enemy steps aside during the attack: the gunner keeps to where it aimed.
    enemy.Get<PlacementComponent>().position = {9, 0, 0};
    Think();
    EXPECT_THAT(gunner.Get<PlacementComponent>().orientation, Near(Vector3::Forward));

    // Its body swings round by a tenth of a small turn each step, and makes a wide one at once.
    Vector3& aim = gunner.Get<TargetComponent>().groundPosition;
    aim = PositionOf(gunner) + UnitTools::Turned(Vector3::Forward, 30) * 5;
    Think();
    const Transform& body = *VisualOf(gunner)->GetTransform();
    // A tenth of the 30 degree turn is 3 degrees in one step.
    EXPECT_NEAR(Vector3::Angle(body.GetForward(), Vector3::Forward), 3, 0.1f);
    // Left is about a right angle from where the body points now, wide enough for it to turn fully
    // within one step.
    aim = PositionOf(gunner) + Vector3::Left * 5;
    Think();
    EXPECT_THAT(body.GetForward(), Near(Vector3::Left));
}

// Adds ghosts that carry a hitbox, whose active flag is how the tests tell whether a ghost hurts.
class Ghosts : public MinionLogics {
protected:
    Entity Ghost(const Ref<MinionStats>& kind) {
        const Entity ghost = Minion({1, 0, 0}, kind);
        // A hitbox, as the ghost's template gives it.
        const auto hitbox = SceneObject::Create("Hitbox");
        const auto visual = VisualFor(ghost);
        // The hitbox is written through reflection. The name must match the field of
        // AVisualComponent, and the cast below must match its declared type, since a void pointer
        // carries no type to check.
        TypeOf<AVisualComponent>().FindField("attackHitbox")->Modify(visual.Get(), [&](void* field) {
            *static_cast<Ref<SceneObject>*>(field) = hitbox;
        });
        return ghost;
    }
    static bool Hurts(Entity ghost) { return VisualOf(ghost)->AttackHitbox()->IsActiveSelf(); }
};

// With a modulo of 2, the ghosts with index 0 and 2 hurt and the one with index 1 does not. The
// second step shows that this stays fixed and does not alternate.
TEST_F(Ghosts, InTheFirstEvolutionEveryNthGhostHurtsStepAfterStep) {
    const auto logic = Make<CirclingGhostLogicDefinition>();
    logic->VisibilityModulo = 2;
    const auto kind = MinionOf(logic);
    // Set on the shared kind before a ghost is made, so that it already holds during their setup.
    kind->Evolution = EvolutionType::Evolution1;
    const std::vector<Entity> ghosts{Ghost(kind), Ghost(kind), Ghost(kind)};
    for (int step = 0; step < 2; ++step) {
        Think();
        EXPECT_TRUE(Hurts(ghosts[0]));
        EXPECT_FALSE(Hurts(ghosts[1]));
        EXPECT_TRUE(Hurts(ghosts[2]));
    }
    EXPECT_TRUE(formation.IsInFormation(ghosts[1])) << "They circle their owner.";
}

// At 0.2 s a step, the body time of 0.9 s shows as four steps seen and the resurrection time of 1
// s as five steps gone, after which the ghost is seen again. It starts out invisible but already
// carries its damage.
TEST_F(Ghosts, OtherwiseAGhostIsSeenForItsBodyTimeAndGoneForItsResurrectionTime) {
    const auto kind = MinionOf(Make<CirclingGhostLogicDefinition>(), [](MinionDefinition& minion) {
        minion.DeadBodyDuration = 0.9f;
        minion.ResurrectionLength = 1;
    });
    const Entity ghost = Ghost(kind);
    EXPECT_FALSE(ghost.Get<VanishingComponent>().visible);
    EXPECT_EQ(ghost.Get<DamagingComponent>().damage, 10);

    std::vector<bool> seen;
    for (int step = 0; step < 10; ++step) {
        Think();
        seen.push_back(ghost.Get<VanishingComponent>().visible);
    }
    EXPECT_THAT(seen, ElementsAre(true, true, true, true, false, false, false, false, false, true));
    // One call for each change of visibility: it appears at the first step, goes at the fifth and
    // is back at the tenth.
    EXPECT_THAT(hud->Calls, ElementsAre("MinionResurrected 0", "MinionKnockedOut 0 0", "MinionResurrected 0"));
    // The test's visual has no such animator, so this message is expected; any other error fails
    // the test.
    EXPECT_THAT(TakeErrors(), Each(HasSubstr("No ghost vanishing animator present")));
}

// Takes one bullet through its whole flight. The point lies TargetDistance from the owner towards
// the enemy: from the origin with the enemy at z = 10, a distance of 5 gives z = 5. The test moves
// the bullet by hand, because the state depends on where it stands.
TEST_F(MinionLogics, ALivingBulletFliesItsDistanceAtTheEnemyComesBackAndVanishesIntoItsOwner) {
    const auto logic = Make<LivingBulletLogicDefinition>();
    logic->TargetDistance = 5;
    const Entity bullet = Minion({1, 0, 0}, MinionOf(logic));
    SpawnEnemy({0, 0, 10});
    const auto state = [&] { return bullet.Get<MinionBehaviourComponent>().minionState; };

    Think();
    EXPECT_EQ(state(), MinionState::Engaging);
    EXPECT_THAT(bullet.Get<TargetComponent>().groundPosition, Near(Vector3{0, 0, 5})) << "From its owner.";
    EXPECT_THAT(Destination(bullet), Near(Vector3{0, 0, 5}));
    EXPECT_EQ(bullet.Get<DamagingComponent>().damage, 10);

    // The bullet is 4 from its point, so it flies on. It is also only 1 from its owner, which does
    // not matter before it has turned back.
    bullet.Get<PlacementComponent>().position = {0, 0, 1};
    Think();
    EXPECT_EQ(state(), MinionState::Engaging) << "Not yet within 3 of its point.";

    // Now 1 from its point, inside the limit of 3, so it drops its target and turns back, unharmed
    // so far.
    bullet.Get<PlacementComponent>().position = {0, 0, 4};
    Think();
    EXPECT_EQ(state(), MinionState::Returning);
    EXPECT_FALSE(bullet.Has<TargetComponent>());
    EXPECT_FALSE(bullet.Has<DamageSufferedComponent>());

    bullet.Get<PlacementComponent>().position = {0, 0, 1.5f};
    Think();
    EXPECT_EQ(state(), MinionState::Following);
    EXPECT_EQ(bullet.Get<DamageSufferedComponent>().damageSuffered, 10) << "It dies into its owner.";
}

// Each bullet takes the next order number, and its slot offsets both start and aim. The follower's
// slot of 2 along x moves it to x = 2 and its aim to x = 2, z = 5, so it flies parallel to the
// leader.
TEST_F(MinionLogics, LivingBulletsInFormationFlyTheLeadersVolleyFromTheirSlots) {
    const auto logic = Make<LivingBulletLogicDefinition>();
    logic->TargetDistance = 5;
    logic->MoveInFormation = true;
    logic->FormationPositions = {{0, 0}, {2, 0}};
    const auto kind = MinionOf(logic);
    const Entity leader = Minion({1, 0, 0}, kind);
    const Entity follower = Minion({-1, 0, 0}, kind);
    SpawnEnemy({0, 0, 10});
    Think();

    EXPECT_EQ(leader.Get<MinionFormationSlotComponent>().orderInFormation, 0);
    EXPECT_EQ(follower.Get<MinionFormationSlotComponent>().orderInFormation, 1);
    EXPECT_THAT(leader.Get<TargetComponent>().groundPosition, Near(Vector3{0, 0, 5}));
    EXPECT_THAT(PositionOf(follower), Near(Vector3{2, 0, 0})) << "Put at its slot beside the start.";
    EXPECT_THAT(follower.Get<TargetComponent>().groundPosition, Near(Vector3{2, 0, 5}));

    // The leader arrives: the volley is over, and a bullet that launches now has none to join.
    leader.Get<PlacementComponent>().position = {0, 0, 5};
    Think();
    const Entity late = Minion({0, 0, 0}, kind);
    Think();
    // The numbering runs on after the volley ends, so the third bullet gets 2. With no volley to
    // join it skips the flight and suffers its damage in its first step.
    EXPECT_EQ(late.Get<MinionFormationSlotComponent>().orderInFormation, 2);
    EXPECT_EQ(late.Get<MinionBehaviourComponent>().minionState, MinionState::Following);
    EXPECT_EQ(late.Get<DamageSufferedComponent>().damageSuffered, 10);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
