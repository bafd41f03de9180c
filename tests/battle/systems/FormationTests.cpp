/*
 * Drives the minion formation system through its three ways of joining: swarm, circling and
 * familiar. A test builds minion stats from a speed and a distance to keep, joins minions to the
 * player's formation and steps the battle. It then reads the place each minion was given from its
 * slot component and the velocity towards that place from its movement component. Stats also act
 * as the key under which circlers are counted, so minions that are to share a ring must share one
 * stats object.
 */
#include "BattleFixture.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/visuals/UnitVisuals.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::Each;

class Formation : public BattleFixture {
protected:
    // The player stands away from the origin, so a place worked out without the owner's position
    // would show up as wrong.
    Formation() : formation(AddSystem<MinionFormationSystem>()) { player = SpawnPlayer({10, 0, 10}); }

    Ref<MinionStats> Kind(float speed, float keepDistance) {
        return MinionKind([=](MinionDefinition& minion) {
            minion.MovementSpeed = speed;
            minion.KeepDistanceFromOwner = keepDistance;
        });
    }
    Entity Circler(const Ref<MinionStats>& stats, Vector3 position = {}) {
        const Entity minion = SpawnMinion(position, stats);
        minion.Add(MovementComponent({}, 1));
        formation.JoinCirclingFormation(minion, stats, false);
        return minion;
    }
    MinionFormationSlotComponent& SlotOf(Entity minion) { return minion.Get<MinionFormationSlotComponent>(); }
    Vector3 Owner() const { return PositionOf(player); }

    MinionFormationSystem& formation;
    Entity player;
};

// The offset is the direction from owner to minion, cut to the distance to keep: 5 m to the east
// with a distance of 2 gives {2, 0, 0}. Swarmers have no rank, hence the order of -1.
TEST_F(Formation, ASwarmPlaceLiesOnTheMinionsSideOfItsOwner) {
    const auto stats = Kind(3, 2);
    const Entity east = SpawnMinion(Owner() + Vector3{5, 0, 0}, stats);
    const Entity north = SpawnMinion(Owner() + Vector3{0, 0, 5}, stats);
    formation.JoinSwarmFormation(east);
    formation.JoinSwarmFormation(north);

    EXPECT_THAT(SlotOf(east).targetOffset, Near(Vector3{2, 0, 0}));
    EXPECT_THAT(SlotOf(north).targetOffset, Near(Vector3{0, 0, 2}));
    EXPECT_EQ(SlotOf(east).orderInFormation, -1);

    // The offset was fixed on joining, so with the owner at the origin the place equals the offset
    // itself.
    player.Get<PlacementComponent>().position = {0, 0, 0};
    Step();
    EXPECT_THAT(SlotOf(east).targetPosition, Near(Vector3{2, 0, 0})) << "The place moves with the owner.";
    formation.LeaveSwarmFormation(east);
    EXPECT_FALSE(formation.IsInFormation(east));
}

TEST_F(Formation, CirclersShareTheRingAndRunRoundItAtTheirSpeed) {
    const auto stats = Kind(5, 2.5f);
    std::vector<Entity> circlers;
    for (int i = 0; i < 4; ++i) circlers.push_back(Circler(stats));
    // Ranks count from 1, so the fourth to join has 4 and the loop below runs k from 1 to 4.
    EXPECT_EQ(SlotOf(circlers[3]).orderInFormation, 4);

    Step(1);
    // 90 degrees apart, and each 114.59 degrees on after a second at 5 m/s round a ring of 2.5 m.
    for (int k = 1; k <= 4; ++k) {
        const Vector3 expected =
            Owner() + Quaternion::AngleAxis(90.0f * k + 114.59156f, Vector3::Up) * Vector3{2.5f, 0, 0};
        EXPECT_THAT(SlotOf(circlers[k - 1]).targetPosition, Near(expected)) << k;
    }
    const Entity first = circlers[0];
    // The step lasts one second, so the velocity equals the whole gap. The minion starts at the
    // origin, more than 11 m from the ring, which its own speed of 5 would not cover.
    EXPECT_THAT(first.Get<MovementComponent>().velocity, Near(SlotOf(first).targetPosition - PositionOf(first)))
        << "Uncapped, to be there within the frame.";
}

// Speed over radius would give 1 / 0.5 = 2 radians a second, but the turn is reckoned with a
// radius of at least 1, which gives 1 radian, or 57.3 degrees. The place itself still lies 0.5 m
// out. A lone circler starts at 360 degrees.
TEST_F(Formation, ASmallRingTurnsAsOneOfRadiusOne) {
    const Entity minion = Circler(Kind(1, 0.5f));
    Step(1);
    const float angle = 360 + 57.29578f;
    EXPECT_THAT(SlotOf(minion).targetPosition,
                Near(Owner() + Quaternion::AngleAxis(angle, Vector3::Up) * Vector3{0.5f, 0, 0}));
}

TEST_F(Formation, ASecondJoinIsRefused) {
    const auto stats = Kind(1, 1);
    const Entity minion = Circler(stats);
    // Both calls must leave the slot and the count as the first join made them, and each gives one
    // warning.
    formation.JoinCirclingFormation(minion, stats, true);
    formation.JoinFamiliarFormation(minion, stats);

    EXPECT_FALSE(SlotOf(minion).alternateDirection);
    EXPECT_EQ(*player.Get<MinionFormationComponent>().circlingFormationSizes.Find(stats), 1);
    EXPECT_EQ(diagnostics.Warnings().size(), 2u);
}

TEST_F(Formation, AFamiliarWithoutALayoutKeepsRightBehindItsOwner) {
    // A speed of 100 keeps the cap out of play: the gap from the origin to the place is about 12.8
    // m, covered in the one second.
    const auto stats = Kind(100, 2);
    player.Get<PlacementComponent>().orientation = {0, 0, 1};
    const Entity familiar = SpawnMinion({}, stats);
    GiveVisual(familiar, NewComponent<MinionVisualComponent>());
    formation.JoinFamiliarFormation(familiar, stats);

    Step(1);
    EXPECT_THAT(SlotOf(familiar).targetPosition, Near(Owner() + Vector3{0, 0, -2}));
    EXPECT_THAT(familiar.Get<MovementComponent>().velocity, Near(Owner() + Vector3{0, 0, -2}));
}

TEST_F(Formation, AFamiliarTakesItsPlaceFromTheLayoutAndKeepsToItsSpeed) {
    const auto stats = Kind(1, 2);
    const auto layout = Make<FamiliarFormationGuide>();
    // The entry is picked by the number of familiars, so the second one serves two. Each pair is
    // an angle from the owner's heading and a factor on the distance to keep: {-90, 2} with a
    // distance of 2 lies 4 m to the left.
    layout->Formations.push_back({{{90, 1}}});
    layout->Formations.push_back({{{90, 1}, {-90, 2}}});
    std::vector<Entity> familiars;
    for (int i = 0; i < 2; ++i) {
        familiars.push_back(SpawnMinion(Owner(), stats));
        GiveVisual(familiars.back(), NewComponent<MinionVisualComponent>());
    }
    for (const Entity familiar : familiars) {
        As<MinionVisualComponent>(familiar.Get<AVisualComponent>())->CustomFormation = layout;
        formation.JoinFamiliarFormation(familiar, stats);
    }

    Step(1);
    // The owner faces +z; +90 degrees is its right.
    EXPECT_THAT(SlotOf(familiars[0]).targetPosition, Near(Owner() + Vector3{2, 0, 0}));
    EXPECT_THAT(SlotOf(familiars[1]).targetPosition, Near(Owner() + Vector3{-4, 0, 0}));
    // The place is 4 m off, but unlike a circler a familiar is held to its speed, here 1.
    EXPECT_THAT(familiars[1].Get<MovementComponent>().velocity, Near(Vector3{-1, 0, 0}));
}

// A step of zero length must not divide by the frame time or refresh places. The swarmer keeps the
// place found on joining, {10, 0, 10} plus 1 m along x, although the owner now stands at x = 11.
TEST_F(Formation, NothingMovesInAFrameWithNoTime) {
    const Entity circler = Circler(Kind(5, 2));
    const Entity swarmer = SpawnMinion(Owner() + Vector3{3, 0, 0}, Kind(1, 1));
    formation.JoinSwarmFormation(swarmer);
    player.Get<PlacementComponent>().position += Vector3{1, 0, 0};

    Step(0);
    EXPECT_EQ(SlotOf(circler).targetPosition, Vector3{});
    EXPECT_EQ(circler.Get<MovementComponent>().velocity, Vector3{});
    EXPECT_THAT(SlotOf(swarmer).targetPosition, Near(Vector3{11, 0, 10})) << "Still where the owner was.";
}

}  // namespace
}  // namespace Tarnwick::BattleTests
