/*
 * Checks samplers, splines, ordering, movement formulas and pooled arrays. Where a point may fall
 * in several places, the tests check what must hold for it, such as its distance, its sector or
 * its share of the area. Elsewhere they compare with values that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/navigation/Navigation.h"
#include "services/geometry/HermiteSpline.h"
#include "services/geometry/MotionCalculator.h"
#include "services/geometry/PooledArray.h"
#include "services/geometry/PositionSamplers.h"
#include "services/geometry/SmoothWeightedOrderGenerator.h"
#include "services/geometry/VectorUtils.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using Geometry = SceneFixture;

// Gives the index of the equal slice of the circle around the vertical axis that holds the point.
// Repeat moves the negative angles of atan2 into one full turn: (-1, 0, -1) lies at -135 degrees,
// so 225, which is 0.625 of a turn and, with 4 sectors, 2.5, cut to 2.
int Sector(Vector3 point, int sectors) {
    return static_cast<int>(Math::Repeat(std::atan2(point.z, point.x), Math::Tau) / Math::Tau * sectors);
}

TEST_F(Geometry, AGroupFillsRingAfterRingWithOneMemberInEachSector) {
    CirclesInDiskPositionsSampler sampler(0.1f);
    sampler.Reset({}, 1);
    EXPECT_EQ(sampler.SampleNext(), Vector3::Zero);
    // After the centre come rings of 6, 12, 18 and 25 points, each 2 farther out. The sampler
    // isn't reset between them, so the rings must follow in this order.
    for (const auto [members, distance] : {std::pair{6, 3.0f}, {12, 5.0f}, {18, 7.0f}, {25, 9.0f}}) {
        std::set<int> sectors;
        for (int i = 0; i < members; ++i) {
            const Vector3 point = sampler.SampleNext();
            EXPECT_NEAR(point.Length(), distance, 1e-4f);
            sectors.insert(Sector(point, members));
        }
        // As many different sectors as members means that no two points share one.
        EXPECT_EQ(std::ssize(sectors), members);
    }

    // A size of 0 puts each sample on the centre, and Reset also starts the sequence over.
    sampler.Reset({1, 2, 3}, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sampler.SampleNext(), (Vector3{1, 2, 3}));
}

TEST_F(Geometry, ADiskUsesEveryCellOnceWithItsOuterCellsOnTheEdge) {
    StratifiedDiskSampler sampler(2, 10, 0.9f);
    sampler.Reset({}, 2, 6);
    std::set<std::pair<bool, int>> cells;
    for (int i = 0; i < 20; ++i) {
        const Vector3 point = sampler.SamplePosition(i);
        EXPECT_GT(point.Length(), 2);
        // A cell is named by whether it lies on the outer edge, at distance 6, and by its sector.
        // That allows 2 times 10 names, so 20 different ones prove that no cell was used twice.
        cells.emplace(std::abs(point.Length() - 6) < 1e-4f, Sector(point, 10));
    }
    EXPECT_EQ(cells.size(), 20u);
    EXPECT_THROW(StratifiedDiskSampler(0, 0, 1).SamplePosition(0), ArgumentOutOfRangeException);
}

TEST_F(Geometry, AMeshIsSampledByArea) {
    NavMeshUniformSampler sampler;
    // The triangles have areas of 0.5, 0 and 1.5. The last one is the only one with x above 0 and
    // holds three quarters of the total, hence about 1500 of 2000 samples.
    sampler.RebuildLookup({{{0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {3, 0, 0}}, {0, 1, 2, 0, 0, 0, 0, 3, 2}});
    int onTheLargeOne = 0;
    for (int i = 0; i < 2000; ++i) onTheLargeOne += sampler.Sample().x > 0;
    EXPECT_NEAR(onTheLargeOne, 1500, 70);

    sampler.RebuildLookup(NavigationTriangles{});
    EXPECT_EQ(sampler.Sample(), Vector3::Zero);
}

TEST_F(Geometry, ASplinePassesThroughItsPointsAndCanBeWalkedAtAnEvenPace) {
    const auto spline = SceneObject::Create("Road")->AddComponent<HermiteSpline>();
    spline->points = {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}};
    EXPECT_EQ(spline->Evaluate(-3).x, 0);
    // Without arc length the parameter is shared out by points: halfway is the middle point,
    // though it lies at a fifth of the way.
    EXPECT_EQ(spline->Evaluate(0.5f).x, 2);
    EXPECT_EQ(spline->Evaluate(1).x, 10);

    spline->useArcLength = true;
    spline->GetTransform()->SetPosition({100, 0, 0});
    spline->RebuildCurve();
    // With arc length the parameter is a share of the distance, so 0.25 gives 2.5 along the road,
    // moved by the object's position to 102.5.
    for (const float t : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_NEAR(spline->Evaluate(t).x, 100 + 10 * t, 0.02f);

    // A curve of no length, from one point or two equal ones, must still give that point.
    for (const std::vector<Vector3>& points : {std::vector<Vector3>{{1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}})
        EXPECT_EQ(ArcLengthCurve(Make<HermiteSplineCurve>(points, 0), 1).Evaluate01(0.7f), Vector3::One);
}

TEST_F(Geometry, WeightedItemsAreInterleaved) {
    using List = std::vector<int32_t>;
    SmoothWeightedOrderGenerator generator;
    // Each index appears as often as its weight, so 5, 1, 1 gives seven entries. Equal claims go
    // to the lower index, and weights of 0 leave no entry.
    for (const auto& [weights, order] : std::vector<std::pair<List, List>>{
             {{5, 1, 1}, {0, 0, 1, 0, 2, 0, 0}}, {{3, 1}, {0, 0, 1, 0}}, {{2, 0, 2}, {0, 2, 0, 2}}, {{0, 0}, {}}})
        EXPECT_EQ(generator.GenerateSmoothWeightedOrder(weights), order);

    // Here the items serve as their own weights. The negative one is left out and reported as one
    // error.
    EXPECT_EQ(generator.GetSequence(List{2, -1}, std::identity()), (List{2, 2}));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(Geometry, TravelTimeAndFlatDirections) {
    // Speeding up to 5 and braking take 1 second and 2.5 units each, and the remaining 5 units
    // take another second.
    EXPECT_EQ(MotionCalculator::CalculateTravelTime(10, 5, 5), 3);
    // Too short to reach full speed: half the way is spent speeding up and half braking, so the
    // time is twice the square root of 1/5.
    EXPECT_NEAR(MotionCalculator::CalculateTravelTime(1, 5, 5), 0.894f, 1e-3f);
    EXPECT_GT(MotionCalculator::CalculateTravelTime(10, 0, 5), 1e38f);
    EXPECT_TRUE(Vector3::Approximately(VectorUtils::FlatDirectionTo({}, {3, 7, 4}), {0.6f, 0, 0.8f}));
    // With the height dropped, about 0.007 is left, too short for a direction, so the fallback is
    // returned.
    EXPECT_EQ(VectorUtils::FlatDirectionTo({}, {0.005f, 9, 0.005f}, Vector3::Back), Vector3::Back);
}

TEST_F(Geometry, APooledArrayComesBackClearedAndOnlyOnce) {
    PooledArray<int> first(5);
    first[0] = 7;
    const int* storage = &first[0];
    first.Dispose();
    // If the second Dispose returned the storage again, the pool could hand it to both arrays
    // below.
    first.Dispose();
    EXPECT_THROW(first[0], IndexOutOfRangeException);

    PooledArray<int> second(3);
    PooledArray<int> third(3);
    EXPECT_EQ(&second[0], storage);
    EXPECT_EQ(second[0], 0);
    EXPECT_NE(&third[0], storage);
}

}  // namespace
}  // namespace Quorvel
