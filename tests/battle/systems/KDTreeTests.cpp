#include <gmock/gmock.h>

#include <algorithm>

#include "battle/world/kd_tree/KDTree.h"
#include "platform/scene/Random.h"
#include "runtime/Errors.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;

std::vector<int32_t> IndicesOf(std::span<const KDHit> hits) {
    std::vector<int32_t> indices;
    for (const KDHit& hit : hits) indices.push_back(hit.Index);
    return indices;
}

TEST(KDTreeHeaps, TheBoundedHeapKeepsTheSmallestAndGivesThemLargestFirst) {
    KSmallestHeap<int32_t> heap;
    heap.Reset(3);
    for (const int32_t value : {8, 2, 6, 4, 9, 1}) heap.PushObj(value, static_cast<float>(value));
    EXPECT_TRUE(heap.Full());
    EXPECT_EQ(heap.HeadValue(), 4);
    std::vector<KDHit> hits;
    heap.FlushResult(hits);
    EXPECT_THAT(IndicesOf(hits), ElementsAre(4, 2, 1));

    heap.Reset(5);
    heap.PushObj(3, 3);
    heap.FlushResult(hits);
    EXPECT_EQ(hits.size(), 4u) << "Fewer than k give all of them.";
    EXPECT_THAT([&] { heap.HeadValue(); }, testing::ThrowsMessage<ArgumentException>(testing::StrEq("Heap is empty!")));
}

TEST(KDTree, PointsThatCoincideEndInOneLeafAndTheLastOfThemIsNearest) {
    const std::vector<Vector3> points(500, Vector3{2, 0, 3});
    KDTree tree(8);
    tree.Rebuild(points);
    KDQuery query;

    const auto nearest = query.ClosestPoint(tree, {});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->Index, 499);
    EXPECT_FLOAT_EQ(nearest->DistanceSquared, 13);
}

TEST(KDTree, KNearestComesFarthestFirstAndGivesAllWhenThereAreFewer) {
    const std::vector<Vector3> points{{3, 0, 0}, {1, 0, 0}, {0, 0, 2}};
    KDTree tree(1);
    tree.Rebuild(points);
    KDQuery query;

    const auto hits = query.KNearest(tree, {}, 5);
    EXPECT_THAT(IndicesOf(hits), ElementsAre(0, 2, 1));
    EXPECT_THAT(std::vector<KDHit>(hits.begin(), hits.end()),
                ElementsAre(testing::Field(&KDHit::DistanceSquared, 9), testing::Field(&KDHit::DistanceSquared, 4),
                            testing::Field(&KDHit::DistanceSquared, 1)));
}

TEST(KDTree, ARadiusCountsAsInside) {
    const std::vector<Vector3> points{{2, 0, 0}, {0, 0, 2.001f}, {-1, 0, 0}};
    KDTree tree(1);
    tree.Rebuild(points);
    KDQuery query;

    auto found = IndicesOf(query.Radius(tree, {}, 2));
    std::ranges::sort(found);
    EXPECT_THAT(found, ElementsAre(0, 2));
}

TEST(KDTree, AnEmptyTreeFindsNothing) {
    KDTree tree(4);
    tree.Rebuild({});
    KDQuery query;

    EXPECT_FALSE(query.ClosestPoint(tree, {}).has_value());
    EXPECT_TRUE(query.KNearest(tree, {}, 3).empty());
    EXPECT_TRUE(query.Radius(tree, {}, 100).empty());
}

// Every search over a crowd in clusters, with every leaf size the battle uses, against a plain scan.
TEST(KDTree, AgreesWithAScanOfEveryPoint) {
    RandomStream random;
    random.Seed(7);
    std::vector<Vector3> points;
    for (int i = 0; i < 400; ++i) {
        const Vector3 cluster{static_cast<float>(i % 5) * 9, 0, static_cast<float>(i % 3) * 7};
        points.push_back(cluster +
                         Vector3{random.Range(-3.0f, 3.0f), random.Range(0.0f, 0.5f), random.Range(-3.0f, 3.0f)});
    }
    points.insert(points.end(), 20, points[17]);  // A pile of identical points too.

    for (const int32_t leafSize : {1, 4, 8}) {
        KDTree tree(leafSize);
        tree.Rebuild(points);
        KDQuery query;
        for (int probe = 0; probe < 60; ++probe) {
            const Vector3 position{random.Range(-10.0f, 50.0f), 0, random.Range(-10.0f, 25.0f)};
            std::vector<float> distances;
            for (const Vector3& point : points) distances.push_back(Vector3::DistanceSquared(point, position));
            std::vector<float> sorted = distances;
            std::ranges::sort(sorted);

            const auto nearest = query.ClosestPoint(tree, position);
            ASSERT_TRUE(nearest.has_value());
            EXPECT_FLOAT_EQ(nearest->DistanceSquared, sorted.front());

            const auto hits = query.KNearest(tree, position, 6);
            ASSERT_EQ(hits.size(), 6u);
            for (size_t i = 0; i < hits.size(); ++i) {
                EXPECT_FLOAT_EQ(hits[i].DistanceSquared, sorted[5 - i]) << "leaf size " << leafSize;
                EXPECT_FLOAT_EQ(distances[hits[i].Index], hits[i].DistanceSquared);
            }

            const float radius = random.Range(0.0f, 6.0f);
            const auto within = query.Radius(tree, position, radius);
            const auto inside = std::ranges::count_if(distances, [&](float d) { return d <= radius * radius; });
            EXPECT_EQ(std::ssize(within), inside);
        }
    }
}

}  // namespace
}  // namespace Tarnwick::BattleTests
