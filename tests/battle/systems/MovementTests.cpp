/*
 * Runs the battle's movement systems frame by frame and checks the positions, velocities, turns
 * and reports they leave on entities, visuals, agents and the camera anchor. A test adds the
 * systems it needs, spawns entities with the components those systems read, and calls Step to run
 * a frame. Where agents walk the mesh, SteppedWorld::Step follows, because agents move in the
 * world's step and the systems read them in the next frame. Several tests delete or swap entities
 * so that an id or a list place is reused, which shows whether a system still acts on what was
 * there before.
 */
#include <cmath>
#include <numbers>

#include "BattleFixture.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/CameraFollowingSystem.h"
#include "battle/systems/CameraVisibilitySystem.h"
#include "battle/systems/FollowTargetSystem.h"
#include "battle/systems/KnockbackSystem.h"
#include "battle/systems/MovementSystem.h"
#include "battle/systems/NavigationSystem.h"
#include "battle/systems/ReteleportSystem.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/world/NavMeshHelper.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/navigation/Module.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/Bodies.h"
#include "platform/render/Camera.h"

namespace Tarnwick::BattleTests {
namespace {

/// An arena of 40 m by 40 m about the origin.
class Movement : public BattleFixture {
protected:
    // The base fixture and the navMesh member are built before this body runs, so the helper
    // already exists when it is registered as the locator. The world steps come last, once the
    // surface has its size.
    Movement() {
        RegisterNavigation();
        // Centred on the origin, the surface reaches 20 m each way, so a goal at z = 15 lies on it
        // and a camera start at z = 60 does not.
        NewComponent<NavigationSurface>()->Size = {40, 40};
        registry.Register<INavMeshLocator>(navMesh);
        registry.Register<IAnimationStateChangeQueue>(registry.Create<AnimationStateSystem>());
        SteppedWorld::Step(2);
    }

    /// A unit at `at` sent to `goal` on an agent of its own, with its visual.
    auto SpawnWalker(Vector3 at, Vector3 goal) {
        // The velocity starts at zero, so what carries the walker along is its agent and not a
        // speed given here.
        const Entity unit = Spawn(at).Add(MovementComponent({}, 1)).Add(NavigationComponent{goal});
        const auto visual = GiveVisual(unit);
        visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
        // The agent is put where the entity stands, so both begin the walk from the same point.
        visual->NavAgent->Warp(at);
        return std::pair{unit, visual};
    }

    Ref<NavMeshHelper> navMesh = NewComponent<NavMeshHelper>();
};

// The follower stands at the origin, so the length of `quarry` is the distance to it and its
// direction is the orientation expected. `velocity` is what one frame should leave.
struct FollowCase {
    const char* name;
    Vector3 quarry;
    float targetDistance;
    float speed;
    Vector3 velocity;
};

TEST_F(Movement, AFollowerHoldsAtItsDistanceAndNeverOvershoots) {
    auto& system = AddSystem<FollowTargetSystem>();
    (void)system;
    // The speed is capped by the whole distance to the quarry over the frame time, not by the
    // distance left to the ring. In the last case 0.5 m in 0.1 s gives 5, below the 10 allowed. In
    // the second, 2.5 m would allow 25, so the full 10 stands, where the 0.5 m to the ring would
    // have given 5.
    const FollowCase cases[] = {
        {"at the distance", {2, 0, 0}, 2, 10, {}},
        {"beyond it at full speed", {2.5f, 0, 0}, 2, 10, {10, 0, 0}},
        {"slowed to arrive within the frame", {0, 0, 0.5f}, 0.1f, 10, {0, 0, 5}},
    };
    for (const auto& [name, quarry, targetDistance, speed, velocity] : cases) {
        const Entity target = Spawn(quarry);
        const Entity follower = Spawn({}, {});
        // A start of {9, 9, 9} shows that the system writes the velocity even when the answer is
        // zero.
        follower.Add(FollowTargetComponent{speed, targetDistance, false})
            .Add(TargetComponent{target, {}, 1})
            .Add(MovementComponent({9, 9, 9}, 1));
        Step(0.1f);
        EXPECT_THAT(follower.Get<MovementComponent>().velocity, Near(velocity)) << name;
        // The follower faces its quarry whether it moves or holds its distance.
        EXPECT_THAT(follower.Get<PlacementComponent>().orientation, Near(quarry.Normalized())) << name;
        manager.DeleteEntity(follower);
        manager.DeleteEntity(target);
    }
}

TEST_F(Movement, AFollowerOfAGoneTargetWalksToItsGroundUnlessItFollowsOnlyTheLiving) {
    AddSystem<FollowTargetSystem>();
    // The target stands along +x while the ground noted in the TargetComponent lies along -z, so a
    // walker heading for {0, 0, -1} can only be using the noted point.
    const Entity target = Spawn({5, 0, 0});
    const Entity walker = Spawn({}).Add(FollowTargetComponent{1, 0, false}).Add(MovementComponent({}, 1));
    // The flag set to true is what stops this one. It starts with a speed, so the zero expected
    // below has to be written by the system.
    const Entity loyal = Spawn({}).Add(FollowTargetComponent{1, 0, true}).Add(MovementComponent({1, 0, 0}, 1));
    const Entity stunned = Spawn({}).Add(FollowTargetComponent{1, 0, false}).Add(MovementComponent({}, 1));
    for (const Entity follower : {walker, loyal, stunned}) follower.Add(TargetComponent{target, {0, 0, -3}, 1});
    // Apart from the stun this follower equals the walker, so its zero velocity shows that a
    // stunned unit is not set in motion.
    stunned.Add(StunComponent{});
    manager.DeleteEntity(target);

    Step(0.1f);
    EXPECT_THAT(walker.Get<MovementComponent>().velocity, Near(Vector3{0, 0, -1}));
    EXPECT_EQ(loyal.Get<MovementComponent>().velocity, Vector3{});
    EXPECT_EQ(stunned.Get<MovementComponent>().velocity, Vector3{});
}

// `moved` is the shift made in one frame. `remaining` is compared only when `ended` is false,
// since otherwise the component is gone.
struct KnockbackCase {
    const char* name;
    Vector3 velocity;
    float frameTime;
    Vector3 moved;
    Vector3 remaining;
    bool ended;
};

TEST_F(Movement, AKnockbackCarriesTheUnitAndFades) {
    AddSystem<KnockbackSystem>();
    // The limit lies at a squared speed of about 0.1: 0.3 squared is 0.09 and ends, 0.31623
    // squared is just above and moves. The unit moves by the undamped velocity, then loses 12
    // times the frame time as a share: at 1/60 s that is 0.2, so 6 becomes 4.8. At 0.1 s the share
    // would be 1.2, so the velocity stops at zero instead of turning round, and the component is
    // still there after that frame.
    const KnockbackCase cases[] = {
        {"too slow to move", {0.3f, 0, 0}, 0.1f, {}, {0.3f, 0, 0}, true},
        {"just fast enough", {0, 0, 0.31623f}, 0.05f, {0, 0, 0.0158115f}, {0, 0, 0.12649f}, false},
        {"damped by a share of each second", {6, 0, 0}, 1.0f / 60, {0.1f, 0, 0}, {4.8f, 0, 0}, false},
        {"stopped by a long frame", {6, 0, 0}, 0.1f, {0.6f, 0, 0}, {}, false},
    };
    for (const auto& [name, velocity, frameTime, moved, remaining, ended] : cases) {
        // A start off the origin shows that the shift is added to the position and does not
        // replace it.
        const Entity unit = Spawn({1, 0, 1}).Add(KnockbackComponent{velocity}).Add(StunComponent{});
        Step(frameTime);
        EXPECT_THAT(PositionOf(unit), Near(Vector3{1, 0, 1} + moved)) << name;
        EXPECT_EQ(unit.Has<KnockbackComponent>(), !ended) << name;
        if (!ended) EXPECT_THAT(unit.Get<KnockbackComponent>().remainingVelocity, Near(remaining)) << name;
        manager.DeleteEntity(unit);
    }
}

TEST_F(Movement, AUnitWithoutPhysicsMovesByItsScaledVelocityAndItsVisualFollows) {
    AddSystem<MovementSystem>();
    // A velocity of 2 scaled by 0.5 over one second makes 1 m.
    const Entity unit = Spawn({}, {1, 0, 0}).Add(MovementComponent({2, 0, 0}, 0.5f));
    const auto visual = GiveVisual(unit);
    // The NavigationComponent makes this one a walker: its entity still moves by its velocity, 2 m
    // here, but its visual is left where it was.
    const Entity walker = Spawn({}, {1, 0, 0}).Add(MovementComponent({2, 0, 0}, 1)).Add(NavigationComponent{});
    const auto walkerVisual = GiveVisual(walker);
    const Entity stunned = Spawn({}).Add(MovementComponent({2, 0, 0}, 1)).Add(StunComponent{});
    GiveVisual(stunned);

    Step(1);
    EXPECT_THAT(PositionOf(unit), Near(Vector3{1, 0, 0}));
    EXPECT_THAT(visual->MyTransform->GetPosition(), Near(Vector3{1, 0, 0}));
    // Half of the quarter turn from forward to right gives a dot product of about 0.71.
    EXPECT_GT(Vector3::Dot(visual->MyTransform->GetForward(), Vector3::Right), 0.5f) << "Half way round.";
    EXPECT_THAT(PositionOf(walker), Near(Vector3{2, 0, 0}));
    EXPECT_EQ(walkerVisual->MyTransform->GetPosition(), Vector3{}) << "The agent places a walker.";
    EXPECT_EQ(PositionOf(stunned), Vector3{});
}

TEST_F(Movement, AStandingUnitTurnsAtItsOwnRateAndToEachNewWay) {
    AddSystem<MovementSystem>();
    // Makes a unit headed right whose visual still faces forward, 90 degrees away. It has no
    // velocity, so a change can come only from turning.
    const auto standing = [this](bool slow) {
        const Entity unit = Spawn({}, Vector3::Right).Add(MovementComponent({}, 1));
        const auto visual = GiveVisual(unit);
        visual->SlowTurning = slow;
        visual->MyTransform->SetRotation(Quaternion::Identity);
        return std::pair{unit, visual};
    };
    const auto angleTo = [](const Ref<AVisualComponent>& visual, Vector3 way) {
        return Vector3::Angle(visual->MyTransform->GetForward(), way);
    };
    const auto [fast, fastVisual] = standing(false);
    Step();
    EXPECT_NEAR(angleTo(fastVisual, Vector3::Right), 45, 1) << "Half way round.";

    // A slow turner in its place in the list, facing and headed as the fast one was, turns at its own rate.
    manager.DeleteEntity(fast);
    const auto [slow, slowVisual] = standing(true);
    Step();
    EXPECT_NEAR(angleTo(slowVisual, Vector3::Right), 85.5f, 1) << "A twentieth of the way round.";
    // Each frame leaves 0.95 of the angle, so 90 degrees become 85.5, then about 81.2, and after
    // 300 frames far less than the 0.1 allowed.
    for (int frame = 0; frame < 300; ++frame) Step();
    EXPECT_LT(angleTo(slowVisual, Vector3::Right), 0.1f);
    // The heading changes only after the visual has settled, so a unit already done with turning
    // has to be picked up again.
    slow.Get<PlacementComponent>().orientation = Vector3::Back;
    for (int frame = 0; frame < 300; ++frame) Step();
    EXPECT_LT(angleTo(slowVisual, Vector3::Back), 0.1f) << "It turns again once it faces its way.";
}

TEST_F(Movement, APausedBattleFreezesEveryBody) {
    AddSystem<MovementSystem>();
    const Entity unit = Spawn({}).Add(MovementComponent({1, 0, 0}, 1));
    const auto visual = GiveVisual(unit);
    // The body and the flag are in place before the pause, because the event acts on the bodies
    // that exist when it is raised.
    visual->Rigidbody = visual->GetSceneObject()->AddComponent<PhysicsBody>();
    visual->HasPhysics = true;

    events->Pause();
    // No Step lies between the event and this check, so the constraints have to change within the
    // event itself.
    EXPECT_EQ(visual->Rigidbody->Constraints, BodyConstraints::FreezeAll);
    events->Unpause();
    EXPECT_EQ(visual->Rigidbody->Constraints, BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionY);

    // Resuming leaves the rotation frozen about every axis. It is the movement of this frame that
    // frees the turn about the up axis.
    Step(1);
    EXPECT_THAT(PositionOf(unit), Near(Vector3{1, 0, 0}));
    EXPECT_FALSE(HasFlag(visual->Rigidbody->Constraints, BodyConstraints::FreezeRotationY))
        << "It may turn as it goes.";
}

TEST_F(Movement, AWalkerArrivesAndGoesIdle) {
    AddSystem<NavigationSystem>();
    auto& animations = AddSystem<AnimationStateSystem>();
    (void)animations;
    const Entity unit = Spawn({});
    const auto visual = GiveVisual(unit);
    visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
    visual->NavAgent->Warp({});
    unit.Add(NavigationComponent{{4, 0, 0}});

    // The system takes the NavigationComponent off on arrival, which ends the loop. The bound of
    // 600 frames, 10 s, lets a walker that never arrives fail the checks below instead of hanging
    // the test.
    for (int frame = 0; frame < 600 && unit.Has<NavigationComponent>(); ++frame) {
        Step();
        SteppedWorld::Step();
    }
    EXPECT_FALSE(unit.Has<NavigationComponent>());
    EXPECT_LT(Vector3::Distance(PositionOf(unit), {4, 0, 0}), 0.2f);
    EXPECT_GT(PositionOf(unit).x, 3);
    EXPECT_THAT(unit.Get<PlacementComponent>().orientation, Near(Vector3::Right));
}

TEST_F(Movement, AUnitThatTakesTheIdOfOneGoneIsWalkedAndMovedByItsOwnParts) {
    AddSystem<NavigationSystem>();
    AddSystem<MovementSystem>();
    // One unit walks by an agent and the other moves by a velocity, so the two are handled in
    // different ways under their ids.
    const Entity gone = SpawnWalker({}, {6, 0, 0}).first;
    const Entity mover = Spawn({}).Add(MovementComponent({0, 0, 1}, 1));
    GiveVisual(mover);
    // These frames let both systems work on the first pair before its ids are given away.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        SteppedWorld::Step();
    }
    // The order matters. The mover is freed last, so the next spawn takes its id and the one after
    // takes the id of `gone`. A walker then has the id of a mover and the other way round, and
    // parts remembered under an id would be of the wrong kind.
    manager.DeleteEntity(gone);
    manager.DeleteEntity(mover);

    const auto [walker, walkerVisual] = SpawnWalker({-5, 0, -5}, {-5, 0, 5});
    const Entity still = Spawn({3, 0, 3}).Add(MovementComponent({1, 0, 0}, 1));
    const auto stillVisual = GiveVisual(still);
    ASSERT_EQ(walker.id, mover.id) << "Ids are taken again, the last freed first.";
    ASSERT_EQ(still.id, gone.id);
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        SteppedWorld::Step();
    }
    // The last Step has no world step after it, so the agent is still where the system read it
    // when entity and visual are compared.
    Step();
    EXPECT_GT(PositionOf(walker).z, -4.9f);
    EXPECT_THAT(PositionOf(walker), Near(walkerVisual->MyTransform->GetPosition()));
    EXPECT_THAT(walker.Get<PlacementComponent>().orientation, Near(Vector3::Forward));
    // Eleven frames of 1/60 s at 1 m/s make about 0.18 m, so x ends near 3.18.
    EXPECT_GT(PositionOf(still).x, 3.1f);
    EXPECT_THAT(stillVisual->MyTransform->GetPosition(), Near(PositionOf(still)));
}

TEST_F(Movement, AWalkerThatTakesAnotherPlaceOrGetsItsVisualBackWithAnotherAgentIsWalkedByItsOwnParts) {
    AddSystem<NavigationSystem>();
    // The crowd moves the agents after the walk, so the walk's last frame is the one compared.
    const auto walk = [this](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            SteppedWorld::Step();
        }
        Step();
    };
    const auto [first, firstVisual] = SpawnWalker({-5, 0, -5}, {5, 0, -5});
    const auto [second, secondVisual] = SpawnWalker({-5, 0, 5}, {-5, 0, 15});
    // Both walkers must have been walked before the first one leaves, or there would be no place
    // for the second to take over.
    walk(3);

    // The second walker comes into the first one's place in the walked list.
    first.Remove<NavigationComponent>();
    walk(5);
    EXPECT_GT(PositionOf(second).z, 5.1f);
    EXPECT_THAT(PositionOf(second), Near(secondVisual->MyTransform->GetPosition()));

    // Its visual goes and comes back with an agent of its own, elsewhere, that walks the other way; the old one rests.
    second.Remove<AVisualComponent>();
    secondVisual->NavAgent->SetEnabled(false);
    const auto agent = NewComponent<NavigationAgent>();
    agent->Warp({5, 0, 5});
    secondVisual->NavAgent = agent;
    GiveVisual(second, secondVisual);
    // The whole component is replaced, not just its goal, so nothing the old walk noted in it is
    // carried over.
    second.Get<NavigationComponent>() = NavigationComponent{{15, 0, 5}};
    walk(8);
    // The new agent started at x = 5, so passing 5.1 means that it received the goal and walked.
    EXPECT_GT(agent->GetTransform()->GetPosition().x, 5.1f) << "The new agent was sent on.";
    EXPECT_GT(Vector3::Dot(secondVisual->MyTransform->GetForward(), Vector3::Right), 0.5f)
        << "The unit turns the way its new agent walks.";
}

/// Shoots while it walks.
class Gunner final : public IMinionLogic {
public:
    void Run(int32_t, MinionBehaviourComponent&, PlacementComponent&, OwnerComponent&) override {}
    void CustomSetupOnCreate(Entity, const Ref<MinionStats>&) override {}
    // While this is true and the unit has an AttackComponent, the walk leaves its orientation
    // alone.
    bool AttacksOnTheMove() const override { return true; }
};

TEST_F(Movement, AGunnerThatAttacksKeepsFacingItsTargetAsItWalks) {
    AddSystem<NavigationSystem>();
    SpawnPlayer({});
    const auto kind = MinionKind();
    kind->MinionLogic = Make<Gunner>();
    const Entity gunner = SpawnMinion({}, kind);
    // Back is at right angles to the walk along +x, so a turn toward the walk could not go
    // unnoticed.
    gunner.Get<PlacementComponent>().orientation = Vector3::Back;
    const auto visual = GiveVisual(gunner);
    visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
    gunner.Add(NavigationComponent{{6, 0, 0}}).Add(AttackComponent{});

    for (int frame = 0; frame < 20; ++frame) {
        Step();
        SteppedWorld::Step();
    }
    EXPECT_GT(PositionOf(gunner).x, 0.5f);
    // The comparison is exact because the orientation must not be written at all during the
    // attack.
    EXPECT_EQ(gunner.Get<PlacementComponent>().orientation, Vector3::Back);

    // With the attack gone, a single frame is enough to set the orientation along the walk.
    gunner.Remove<AttackComponent>();
    Step();
    EXPECT_THAT(gunner.Get<PlacementComponent>().orientation, Near(Vector3::Right));
}

/// Notes the time of each of its runs: a variable-step system that runs after another is given the same.
class PassClock final : public AEntitySystem {
public:
    explicit PassClock(IRunContext& context) : AEntitySystem(context) {}
    void Run() override { passes.push_back(DeltaTime()); }
    std::vector<float> passes;
};

/// Cuts the frames at its steps.
class Cutter final : public AEntitySystem {
public:
    explicit Cutter(IRunContext& context) : AEntitySystem(context) {}
    void Run() override {}
};

TEST_F(Movement, AWalkerTurnsInEveryPassOfAFrameTowardTheWayItsAgentGoesNow) {
    AddSystem<NavigationSystem>();
    auto& clock = AddSystem<PassClock>();
    // Steps of 0.01 s fall inside frames of 1/60 s, so the variable-step systems run such a frame
    // in several shorter passes.
    AddSystem<Cutter>(0.01f);
    const auto [first, firstVisual] = SpawnWalker({-5, 0, -5}, {5, 0, -5});
    const auto [second, secondVisual] = SpawnWalker({-5, 0, 5}, {-5, 0, 15});
    // Runs one frame and works out its result a second time: the rotation from before is passed
    // through TurnedTowards once for each noted pass, and the visual must end at exactly that
    // rotation. Returns the number of passes.
    const auto frame = [&](const Ref<AVisualComponent>& visual) {
        const Quaternion before = visual->MyTransform->GetRotation();
        // Taken before the Step, since the world's step at the end of the last frame set the
        // velocity that this frame's walk will read. Dropping y keeps the turn level.
        const Vector3 way = visual->NavAgent->GetMotion()->Velocity.WithY(0).Normalized();
        clock.passes.clear();
        Step();
        Quaternion turned = before;
        // A pass turns a share of what is left, so two short passes do not equal one long one and
        // have to be replayed in order.
        for (const float seconds : clock.passes) turned = NavigationSystem::TurnedTowards(turned, way, seconds);
        EXPECT_EQ(visual->MyTransform->GetRotation(), turned) << clock.passes.size() << " passes";
        SteppedWorld::Step();
        return clock.passes.size();
    };
    size_t cut = 0;
    for (int step = 0; step < 8; ++step) cut += frame(firstVisual) > 1 ? 1 : 0;
    EXPECT_GE(cut, 4u) << "Most frames are cut.";

    // The second walker, which goes another way, comes into the first one's place in the walked list.
    first.Remove<NavigationComponent>();
    for (int step = 0; step < 4; ++step) frame(secondVisual);
    EXPECT_GT(Vector3::Dot(secondVisual->MyTransform->GetForward(), Vector3::Forward), 0.9f);
}

/// Where a level direction points, in degrees about the up axis.
float HeadingOf(Vector3 direction) {
    // Forward is 0, right is 90 and left is -90. Results lie between -180 and 180, so the
    // difference of two headings still has to be wrapped.
    return std::atan2(direction.x, direction.z) * 180 / std::numbers::pi_v<float>;
}

TEST(WalkerTurn, AWalkerTurnsAShareOfWhatIsLeftEveryFrameHoweverLittle) {
    // A frame of 1/60 s turns a fifth of the way left, a walker within half a degree of its way too.
    for (const float heading : {0.0f, 97.0f, 263.0f}) {
        for (const float offset : {0.05f, 0.3f, 0.45f, 5.0f, 90.0f}) {
            for (const float side : {1.0f, -1.0f}) {
                const Quaternion rotation = Quaternion::Euler(0, heading, 0);
                const Vector3 way =
                    (Quaternion::Euler(0, heading + side * offset, 0) * Vector3::Forward).WithY(0).Normalized();
                const Vector3 facing = NavigationSystem::TurnedTowards(rotation, way, 1.0f / 60) * Vector3::Forward;
                float left = HeadingOf(way) - HeadingOf(facing);
                // Brings the difference back to the short way round. From heading 97 with offset
                // 90 the way reads -173 and the facing 115, which gives -288. Adding 360 makes 72,
                // which is 0.8 of 90.
                left -= 360 * std::round(left / 360);
                // The tolerance shrinks with the offset. For 0.05 degrees the rest must be 0.04
                // within 0.0005, so neither snapping to the way nor leaving the small angle alone
                // would pass.
                EXPECT_NEAR(left, 0.8f * side * offset, 0.01f * offset)
                    << "heading " << heading << " offset " << side * offset;
            }
        }
    }
}

TEST_F(Movement, AWalkerWhoseVisualIsOffIsReportedAndLeftAlone) {
    AddSystem<NavigationSystem>();
    const Entity unit = Spawn({}).Add(NavigationComponent{{6, 0, 0}});
    const auto visual = GiveVisual(unit);
    visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>();
    visual->SetEnabled(false);

    Step();
    // One frame gives exactly one report, and the unit keeps its NavigationComponent.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("navigation still active on a disabled entity on")));
    EXPECT_TRUE(unit.Has<NavigationComponent>());
}

TEST_F(Movement, APauseStopsTheAgentsAndAResumeSparesTheStunned) {
    AddSystem<NavigationSystem>();
    std::vector<Ref<NavigationAgent>> agents;
    for (int i = 0; i < 2; ++i) {
        const Entity unit = Spawn({static_cast<float>(i), 0, 0}).Add(NavigationComponent{{5, 0, 5}});
        const auto visual = GiveVisual(unit);
        agents.push_back(visual->NavAgent = visual->GetSceneObject()->AddComponent<NavigationAgent>());
        // The stun is there before the pause, so the resume has to look at each unit and cannot
        // simply start every agent again.
        if (i == 1) unit.Add(StunComponent{});
    }
    events->Pause();
    EXPECT_TRUE(agents[0]->IsStopped && agents[1]->IsStopped);
    events->Unpause();
    EXPECT_FALSE(agents[0]->IsStopped);
    EXPECT_TRUE(agents[1]->IsStopped);
}

TEST_F(Movement, AnEnemyLeftBehindIsBroughtBackOnlyOnceItsGraceIsSpent) {
    configuration->MaxEnemyDistance = 10;
    configuration->GracePeriodReteleport = 0.3f;
    const auto enemies = Make<StageEnemiesDefinition>();
    // These two distances bound where a straggler may be put back, measured from the player at the
    // origin.
    enemies->MinSpawnDistance = 3;
    enemies->SpawnDistance = 6;
    configuration->Enemies = enemies;
    AddSystem<ReteleportSystem>(0.2f);
    SpawnPlayer({});
    // At 15 m it is beyond the 10 m allowed. Two steps of 0.2 s take its grace from 0.3 to 0.1 and
    // then to -0.1, and it is brought back once the grace is below zero.
    const Entity straggler = SpawnEnemy({15, 0, 0}).Add(ReteleportComponent{0.3f});
    // In range the grace is set to the full 0.3 and not counted down. Otherwise the 0.1 would be
    // spent at the first step.
    const Entity near = SpawnEnemy({5, 0, 0}).Add(ReteleportComponent{0.1f});

    Step(0.2f);  // Two steps: one at the start, and one 0.2 s on.
    EXPECT_NEAR(straggler.Get<ReteleportComponent>().GraceTime, -0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(near.Get<ReteleportComponent>().GraceTime, 0.3f) << "Renewed in range.";
    const float distance = Vector3::Distance(PositionOf(straggler), {});
    EXPECT_GE(distance, 3);
    EXPECT_LE(distance, 6.01f);
    EXPECT_LT(straggler.Get<ReteleportComponent>().GraceTime, 0) << "The teleport itself renews nothing.";
    // The straggler now stands in range, so this step is the one that renews its grace.
    Step(0.2f);
    EXPECT_FLOAT_EQ(straggler.Get<ReteleportComponent>().GraceTime, 0.3f);
}

// `prepare` gives the entity what its case needs before the frame runs, and `alive` is the flag
// the HUD should be told.
struct VisibilityCase {
    const char* name;
    CameraVisibilityComponent::EntityType type;
    std::function<void(Entity)> prepare;
    bool alive;
};

TEST_F(Movement, TheHudHearsOfEveryMarkedEntityEachFrame) {
    AddSystem<CameraVisibilitySystem>();
    using Type = CameraVisibilityComponent::EntityType;
    // What counts as alive depends on the type. An elite without a HealthComponent is dead, while
    // a chest without one is alive until it is being collected. A safe marked for deletion is dead
    // although its health is untouched.
    const VisibilityCase cases[] = {
        {"a boss with health", Type::Boss, [](Entity unit) { unit.Add(HealthComponent(5, {})); }, true},
        {"a dead elite", Type::Elite, [](Entity) {}, false},
        {"a chest lying", Type::Chest, [](Entity) {}, true},
        {"a chest being collected", Type::Chest, [](Entity chest) { chest.Add(CollectingDropComponent{}); }, false},
        {"an objective", Type::Objective, [](Entity objective) { objective.Add(ObjectiveComponent{}); }, true},
        {"a destroyed safe", Type::Safe,
         [](Entity safe) {
             safe.Add(HealthComponent(5, {}));
             safe.MarkForDeletion();
         },
         false},
    };
    for (const auto& [name, type, prepare, alive] : cases) {
        const Entity entity = Spawn({}).Add(CameraVisibilityComponent{type});
        prepare(entity);
        // Cleared after the preparation, so the list holds only this frame's calls, and exactly
        // one is expected.
        hud->Calls.clear();
        Step();
        EXPECT_THAT(hud->Calls, ElementsAre(fmt::format("EntityChangedVisibility {} false {} {}", entity.id, alive,
                                                        static_cast<int>(type))))
            << name;
        manager.DeleteEntity(entity);
    }
}

}  // namespace
}  // namespace Tarnwick::BattleTests

namespace Tarnwick::BattleTests {
namespace {

/// A camera rig as the arena has one: the director on the main camera's parent, with the anchor beside the camera.
class CameraFollowing : public Movement {
protected:
    CameraFollowing() {
        const Ref<Transform> rig = SceneObject::Create("Rig")->GetTransform();
        rig->GetSceneObject()->AddComponent<CameraDirector>();
        TakeErrors();  // A director without its controller says so; the anchor does not need one.
        SceneObject::Create("Camera", rig)->AddComponent<Camera>();
        // The anchor carries the name the system itself declares and hangs under the rig, beside
        // the camera.
        anchor = SceneObject::Create(CameraFollowingSystem::AnchorName, rig)->GetTransform();
    }

    Ref<Transform> anchor;
};

TEST_F(CameraFollowing, TheAnchorStartsOnTheMeshAndThenStaysOnTheHero) {
    // This has to be set before the system is added, because the anchor is placed during AddSystem
    // and checked before the first Step.
    configuration->StartingPos = {3, 2, 60};
    AddSystem<CameraFollowingSystem>();
    EXPECT_NEAR(anchor->GetPosition().x, 3, 0.5f);
    EXPECT_NEAR(anchor->GetPosition().y, 2, 1e-3f) << "Raised by the start's height.";
    EXPECT_LE(anchor->GetPosition().z, 20.01f) << "On the arena's edge, the nearest point of the mesh.";

    const Entity player = SpawnPlayer({5, 0, 5}).Add(CameraAnchorComponent{});
    GiveVisual(player);
    Step();
    // Once there is a hero with a CameraAnchorComponent, one frame puts the anchor exactly on it,
    // with no trace of the start's height.
    EXPECT_EQ(anchor->GetPosition(), (Vector3{5, 0, 5}));
}

TEST_F(CameraFollowing, AStartFarFromTheMeshIsReported) {
    // The mesh ends at z = 20, so this start is 480 m off it. The report comes while the system is
    // being added.
    configuration->StartingPos = {0, 0, 500};
    AddSystem<CameraFollowingSystem>();
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("camera may jump after player is loaded")));
}

}  // namespace
}  // namespace Tarnwick::BattleTests
