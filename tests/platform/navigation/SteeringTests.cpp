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
        const auto& ids = steering.NeighbourIds[slot];
        const std::vector<int32_t> found(ids.begin(), ids.begin() + steering.NeighbourCounts[slot]);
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

}  // namespace
}  // namespace Quorvel
