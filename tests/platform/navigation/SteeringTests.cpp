#include <gtest/gtest.h>

#include <algorithm>

#include "platform/navigation/Steering.h"
#include "platform/scene/Random.h"

namespace Quorvel {
namespace {

/// The nearest others within the range, found by looking at every one.
std::vector<int32_t> NearestByHand(const Steering& steering, int32_t slot) {
    std::vector<std::pair<float, int32_t>> found;
    for (int32_t other = 0; other < steering.Count(); ++other) {
        const float distanceSqr = (steering.Positions[other] - steering.Positions[slot]).LengthSquared();
        const float range = steering.Ranges[slot];
        if (other != slot && range > 0 && distanceSqr <= range * range) found.emplace_back(distanceSqr, other);
    }
    std::ranges::sort(found);
    std::vector<int32_t> nearest;
    for (size_t i = 0; i < found.size() && i < Steering::MaxNeighbours; ++i) nearest.push_back(found[i].second);
    return nearest;
}

TEST(Steering, TheGridFindsTheSameNeighboursAsLookingAtEveryAgent) {
    RandomStream random;
    random.Seed(3);
    Steering steering;
    // A thin spread, a thick knot, agents on one spot, a giant's reach and one that sees nobody.
    for (int i = 0; i < 400; ++i) {
        const int32_t slot = steering.Add();
        const bool inKnot = i % 2 == 0;
        steering.Positions[slot] = inKnot ? random.OnUnitCircle() * random.Range(0.0f, 3.0f)
                                          : Vector2{random.Range(-40.0f, 40.0f), random.Range(-40.0f, 40.0f)};
        steering.Ranges[slot] = i % 50 == 0 ? 3.2f : i % 37 == 0 ? 0 : 0.95f;
    }
    for (int i = 0; i < 5; ++i) steering.Positions[steering.Add()] = {7, 7};
    for (int32_t slot = steering.Count() - 5; slot < steering.Count(); ++slot) steering.Ranges[slot] = 0.95f;
    steering.Remove(10);

    steering.FindNeighbours();
    for (int32_t slot = 0; slot < steering.Count(); ++slot) {
        std::vector<int32_t> found;
        for (int n = 0; n < steering.NeighbourCount(slot); ++n) found.push_back(steering.Neighbour(slot, n));
        ASSERT_EQ(found, NearestByHand(steering, slot)) << "slot " << slot;
    }
}

TEST(Steering, AgentsOnOneSpotComeApartEvenAtRest) {
    Steering steering;
    for (int i = 0; i < 3; ++i) {
        const int32_t slot = steering.Add();
        steering.Positions[slot] = {2, 2};
        steering.Radii[slot] = 0.4f;
        steering.Ranges[slot] = 0.95f;
        steering.Accelerations[slot] = 30;
    }
    for (int step = 0; step < 120; ++step) {
        steering.FindNeighbours();
        steering.Move(1.0f / 60);
    }
    for (int32_t first = 0; first < steering.Count(); ++first) {
        for (int32_t second = 0; second < first; ++second) {
            EXPECT_GT(Vector2::Distance(steering.Positions[first], steering.Positions[second]), 0.7f);
        }
    }
    for (const Vector2 velocity : steering.Velocities) EXPECT_EQ(velocity, Vector2{}) << "Pushes move no velocity.";
}

/// A knot of walkers squeezed past each other, after `loners` far apart from them and from each other, which only
/// shift the knot's slots.
std::vector<Vector2> KnotAfter(int loners) {
    Steering steering;
    for (int i = 0; i < loners; ++i) {
        const int32_t slot = steering.Add();
        steering.Positions[slot] = {100.0f + 10 * i, -100};
        steering.Radii[slot] = 0.4f;
        steering.Ranges[slot] = 0.95f;
    }
    // One keeps only clear of others, as near its goal. On one spot two would part by their slots, which is why none
    // stands on another's.
    const Vector2 knot[] = {{0, 0},         {0.3f, 0.1f},   {-0.2f, 0.4f}, {0.5f, -0.3f},
                            {0.35f, 0.15f}, {-0.6f, -0.1f}, {0.1f, 0.7f}};
    for (int i = 0; i < std::ssize(knot); ++i) {
        const int32_t slot = steering.Add();
        steering.Positions[slot] = knot[i];
        steering.Radii[slot] = i == 2 ? 0.6f : 0.4f;
        steering.Ranges[slot] = steering.Radii[slot] + std::max(steering.Radii[slot], 0.4f) + 0.15f;
        steering.Accelerations[slot] = 20;
    }
    steering.GivesWay = true;
    for (int step = 0; step < 40; ++step) {
        steering.FindNeighbours();
        for (int i = 0; i < std::ssize(knot); ++i) {
            const int32_t slot = loners + i;
            steering.Corners[slot] = i % 2 == 0 ? Vector2{5, 1} : Vector2{-5, -1};
            steering.Speeds[slot] = 2;
            steering.Separates[slot] = i != 3;
        }
        steering.Move(1.0f / 60);
    }
    return {steering.Positions.begin() + loners, steering.Positions.end()};
}

TEST(Steering, AnAgentMovesTheSameWhateverAgentsShareItsPass) {
    // The passes take agents in groups: the knot must not feel which slots it holds, nor what shares a group with it.
    const std::vector<Vector2> alone = KnotAfter(0);
    EXPECT_GT(Vector2::Distance(alone[0], Vector2{}), 0.1f) << "The knot walks.";
    for (const int loners : {1, 2, 3, 5}) EXPECT_EQ(KnotAfter(loners), alone) << loners << " before the knot";
}

}  // namespace
}  // namespace Quorvel
