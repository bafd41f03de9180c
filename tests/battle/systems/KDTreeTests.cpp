#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "battle/world/kd_tree/KDQuery.h"
#include "platform/scene/Random.h"
#include "runtime/Errors.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;

TEST(KDTreeHeaps, TheMinHeapGivesTheSmallestFirstAndGrows) {
    MinHeap<int32_t> heap(2);
    for (const int32_t value : {5, 1, 9, 3, 7}) heap.PushObj(value * 10, static_cast<float>(value));
    std::vector<int32_t> popped;
    while (!heap.Empty()) popped.push_back(heap.PopObj());
    EXPECT_THAT(popped, ElementsAre(10, 30, 50, 70, 90));
    EXPECT_THAT([&] { heap.PopObj(); }, testing::ThrowsMessage<ArgumentException>(testing::StrEq("Heap is empty!")));
}

TEST(KDTreeHeaps, TheBoundedHeapKeepsTheSmallestAndGivesThemLargestFirst) {
    KSmallestHeap<int32_t> heap(3);
    for (const int32_t value : {8, 2, 6, 4, 9, 1}) heap.PushObj(value, static_cast<float>(value));
    EXPECT_TRUE(heap.Full());
    EXPECT_EQ(heap.HeadValue(), 4);
    std::vector<int32_t> kept;
    std::vector<float> keys;
    heap.FlushResult(kept, &keys);
    EXPECT_THAT(kept, ElementsAre(4, 2, 1));
    EXPECT_THAT(keys, ElementsAre(4, 2, 1));
    EXPECT_THAT([&] { heap.HeadValue(); }, testing::ThrowsMessage<ArgumentException>(testing::StrEq("Heap is empty!")));
}

TEST(KDTree, PointsThatCoincideEndInOneLeafAndTheLastOfThemIsNearest) {
    std::vector<Vector3> points(500, Vector3{2, 0, 3});
    KDTree tree(points, 8);
    EXPECT_TRUE(tree.RootNode().Leaf());
    EXPECT_EQ(tree.RootNode().Count(), 500);

    KDQuery query;
    std::vector<int32_t> indices;
    std::vector<float> distances;
    query.ClosestPoint(tree, {}, indices, &distances);
    EXPECT_THAT(indices, ElementsAre(499));
    EXPECT_THAT(distances, ElementsAre(13));
}

// Of points at one distance the last in the tree's order is the nearest, so the order of a split is part of what a
// search answers: it is that of a walk from both ends, swapping the first point out of place on the left with the
// last out of place on the right, and never that of a stable split.
TEST(KDTree, ASplitSwapsItsPointsAsAWalkFromBothEnds) {
    std::vector<Vector3> points;
    for (const float x : {9, 1, 8, 2, 7, 0, 3, 10}) points.push_back({x, 0, 0});
    KDTree tree(points, 4);
    ASSERT_FALSE(tree.RootNode().Leaf());
    EXPECT_EQ(tree.RootNode().partitionCoordinate, 5);
    EXPECT_EQ(tree.Nodes()[tree.RootNode().negativeChildIndex].end, 4);
    EXPECT_THAT(tree.Permutation(), ElementsAre(6, 1, 5, 3, 4, 2, 0, 7));
}

TEST(KDTree, KNearestComesFarthestFirstAndGivesAllWhenThereAreFewer) {
    std::vector<Vector3> points{{3, 0, 0}, {1, 0, 0}, {0, 0, 2}};
    KDTree tree(points, 1);
    KDQuery query;
    std::vector<int32_t> indices;
    std::vector<float> distances;
    query.KNearest(tree, {}, 5, indices, &distances);
    EXPECT_THAT(indices, ElementsAre(0, 2, 1));
    EXPECT_THAT(distances, ElementsAre(9, 4, 1));

    indices.clear();
    query.KNearest(tree, {}, 0, indices);
    EXPECT_THAT(indices, testing::IsEmpty()) << "A k of none finds none.";
}

TEST(KDTree, ARadiusCountsAsInside) {
    std::vector<Vector3> points{{2, 0, 0}, {0, 0, 2.001f}, {-1, 0, 0}};
    KDTree tree(points, 1);
    KDQuery query;
    std::vector<int32_t> found;
    query.Radius(tree, {}, 2, found);
    std::ranges::sort(found);
    EXPECT_THAT(found, ElementsAre(0, 2));
    EXPECT_EQ(query.LeftToProcess(), 0);
}

// The owner writes into the array and rebuilds; the tree reads the array itself.
TEST(KDTree, IndexesItsOwnersArrayInPlaceUpToItsCount) {
    std::vector<Vector3> points(4);
    KDTree tree(points, 1);
    KDQuery query;
    std::vector<int32_t> indices;
    std::vector<float> distances;

    points[0] = {5, 0, 0};
    points[1] = {1, 0, 0};
    tree.SetCount(2);
    tree.Rebuild();
    query.KNearest(tree, {}, 4, indices);
    EXPECT_THAT(indices, ElementsAre(0, 1)) << "Only the first two count.";

    tree.SetCount(6);
    EXPECT_EQ(points.size(), 6u) << "The array grows to the count.";
    tree.SetCount(0);
    tree.Rebuild();
    indices.clear();
    query.ClosestPoint(tree, {}, indices, &distances);
    EXPECT_THAT(indices, ElementsAre(0));
    EXPECT_THAT(distances, ElementsAre(std::numeric_limits<float>::infinity())) << "An empty count finds nothing.";
    indices.clear();
    query.KNearest(tree, {}, 3, indices);
    query.Radius(tree, {}, 100, indices);
    EXPECT_THAT(indices, testing::IsEmpty());
}

std::vector<Vector3> Crowd(RandomStream& random) {
    std::vector<Vector3> points;
    for (int i = 0; i < 400; ++i) {
        const Vector3 cluster{static_cast<float>(i % 5) * 9, 0, static_cast<float>(i % 3) * 7};
        points.push_back(cluster +
                         Vector3{random.Range(-3.0f, 3.0f), random.Range(0.0f, 0.5f), random.Range(-3.0f, 3.0f)});
    }
    points.insert(points.end(), 20, points[17]);  // A pile of identical points too.
    return points;
}

// Each node owns its slots, split by its plane, and lies in its parent's cell cut at that plane.
TEST(KDTree, EveryNodeHoldsThePointsOfItsCellAndTheLeavesHoldEachPointOnce) {
    RandomStream random;
    random.Seed(5);
    std::vector<Vector3> points = Crowd(random);
    KDTree tree(points, 4);
    const auto& nodes = tree.Nodes();

    std::vector<int32_t> slots(tree.Permutation().begin(), tree.Permutation().end());
    std::ranges::sort(slots);
    std::vector<int32_t> every(points.size());
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(slots, every);

    int32_t leafPoints = 0;
    std::vector<int32_t> pending{tree.RootIndex()};
    while (!pending.empty()) {
        const KDNode& node = nodes[pending.back()];
        pending.pop_back();
        for (int32_t slot = node.start; slot < node.end; ++slot) {
            const Vector3 point = points[tree.Permutation()[slot]];
            ASSERT_EQ(node.bounds.ClosestPoint(point), point) << "node " << node.index;
        }
        if (node.Leaf()) {
            leafPoints += node.Count();
            continue;
        }
        const KDNode& negative = nodes[node.negativeChildIndex];
        const KDNode& positive = nodes[node.positiveChildIndex];
        ASSERT_EQ(negative.start, node.start);
        ASSERT_EQ(negative.end, positive.start);
        ASSERT_EQ(positive.end, node.end);
        ASSERT_GT(negative.Count(), 0);
        ASSERT_GT(positive.Count(), 0);
        const auto axis = KDAxes[node.partitionAxis];
        EXPECT_EQ(negative.bounds.max.*axis, node.partitionCoordinate);
        EXPECT_EQ(positive.bounds.min.*axis, node.partitionCoordinate);
        pending.push_back(node.negativeChildIndex);
        pending.push_back(node.positiveChildIndex);
    }
    EXPECT_EQ(leafPoints, std::ssize(points));
}

// Every search over a crowd in clusters, with every leaf size the battle uses, against a plain scan.
TEST(KDTree, AgreesWithAScanOfEveryPoint) {
    RandomStream random;
    random.Seed(7);
    std::vector<Vector3> points = Crowd(random);

    for (const int32_t leafSize : {1, 4, 8}) {
        KDTree tree(points, leafSize);
        KDQuery query(1);
        for (int probe = 0; probe < 60; ++probe) {
            const Vector3 position{random.Range(-10.0f, 50.0f), 0, random.Range(-10.0f, 25.0f)};
            std::vector<float> distances;
            for (const Vector3& point : points) distances.push_back(Vector3::DistanceSquared(point, position));
            std::vector<float> sorted = distances;
            std::ranges::sort(sorted);

            std::vector<int32_t> indices;
            std::vector<float> found;
            query.ClosestPoint(tree, position, indices, &found);
            ASSERT_EQ(indices.size(), 1u);
            EXPECT_FLOAT_EQ(found.front(), sorted.front());

            indices.clear();
            found.clear();
            query.KNearest(tree, position, 6, indices, &found);
            ASSERT_EQ(indices.size(), 6u);
            for (size_t i = 0; i < indices.size(); ++i) {
                EXPECT_FLOAT_EQ(found[i], sorted[5 - i]) << "leaf size " << leafSize;
                EXPECT_FLOAT_EQ(distances[indices[i]], found[i]);
            }

            const float radius = random.Range(0.0f, 6.0f);
            indices.clear();
            query.Radius(tree, position, radius, indices);
            const auto inside = std::ranges::count_if(distances, [&](float d) { return d <= radius * radius; });
            EXPECT_EQ(std::ssize(indices), inside);
        }
    }
}

// A tree of few points is scanned rather than searched; the answer must be the search's, which k nearest with a k of
// one gives too, even where points share the least distance: on a grid of whole metres, probed at whole and half
// metres, most probes find several at once.
TEST(KDTree, AFewPointsAnswerAsTheSearchOfTheTreeDoes) {
    RandomStream random;
    random.Seed(9);
    for (const int32_t count : {1, 2, 3, 5, 8, 31, 64, KDTree::FewPoints}) {
        std::vector<Vector3> points;
        for (int32_t i = 0; i < count; ++i) {
            points.push_back({static_cast<float>(random.Range(0, 7)), 0, static_cast<float>(random.Range(0, 7))});
        }
        KDTree tree(points, 1);
        KDQuery query;
        for (int probe = 0; probe < 200; ++probe) {
            const Vector3 position{random.Range(-2, 16) * 0.5f, 0, random.Range(-2, 16) * 0.5f};
            std::vector<int32_t> nearest;
            std::vector<float> distance;
            query.ClosestPoint(tree, position, nearest, &distance);
            std::vector<int32_t> searched;
            std::vector<float> searchedDistance;
            query.KNearest(tree, position, 1, searched, &searchedDistance);
            ASSERT_EQ(nearest, searched) << count << " points, probe at " << position.x << ", " << position.z;
            ASSERT_EQ(distance, searchedDistance);
        }
    }
}

// The scan reads the places as the last rebuild left them: the targeting moves its points and rebuilds in every pass,
// and the nearest must then be found where the points stand now, over as many as the tree counts now.
TEST(KDTree, AFewPointsAreFoundWhereTheLastRebuildFoundThem) {
    std::vector<Vector3> points{{1, 0, 0}, {5, 0, 0}, {9, 0, 0}};
    KDTree tree(points, 1);
    KDQuery query;
    const auto nearest = [&](Vector3 position) {
        std::vector<int32_t> found;
        std::vector<float> distance;
        query.ClosestPoint(tree, position, found, &distance);
        return std::pair(found.at(0), distance.at(0));
    };
    ASSERT_EQ(nearest({0, 0, 0}), std::pair(0, 1.0f));

    points[0] = {20, 0, 0};
    points[2] = {0, 0, 2};
    tree.Rebuild();
    EXPECT_EQ(nearest({0, 0, 0}), std::pair(2, 4.0f)) << "Moved";

    tree.SetCount(2);
    tree.Rebuild();
    EXPECT_EQ(nearest({0, 0, 0}), std::pair(1, 25.0f)) << "The last point no longer counted";

    tree.SetCount(4);
    points[3] = {0, 0, -0.5f};
    tree.Rebuild();
    EXPECT_EQ(nearest({0, 0, 0}), std::pair(3, 0.25f)) << "One more counted";
}

}  // namespace
}  // namespace Tarnwick::BattleTests
