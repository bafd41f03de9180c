// A frame of the battle's spatial index: a tree rebuilt over 500 enemies, then one nearest search for each of 590
// units. The same work over a well-kept library's tree sets the mark.
#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <vector>

#include "battle/world/kd_tree/KDQuery.h"
#include "platform/scene/Random.h"

namespace Tarnwick {
namespace {

constexpr int PointCount = 500;
constexpr int QueryCount = 590;
constexpr int LeafSize = 8;

/// An 80 m arena, with the enemies crowding towards the hero in the middle.
struct Frame {
    Frame() {
        RandomStream random;
        random.Seed(3);
        for (int i = 0; i < PointCount; ++i) {
            const float distance = random.Range(2.0f, 38.0f) * random.Range(0.3f, 1.0f);
            points.push_back(Vector3::FromXZ(random.OnUnitCircle() * distance));
        }
        for (int i = 0; i < QueryCount; ++i)
            queries.push_back(Vector3::FromXZ(random.OnUnitCircle() * 30 * random.Value()));
    }

    /// Moves every point a little, as a frame of walking does.
    void Walk(int frame) {
        const float step = frame % 2 == 0 ? 0.05f : -0.05f;
        for (Vector3& point : points) point.x += step;
    }

    std::vector<Vector3> points;
    std::vector<Vector3> queries;
};

void KdTree(benchmark::State& state) {
    Frame frame;
    KDTree tree(frame.points, LeafSize);
    KDQuery query;
    std::vector<int32_t> found;
    found.reserve(QueryCount);
    int frames = 0;
    for (auto _ : state) {
        frame.Walk(frames++);
        tree.Rebuild();
        found.clear();
        for (const Vector3& position : frame.queries) query.ClosestPoint(tree, position, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(KdTree);

/// The rebuild alone, as the battle's targeting does it for its enemies in every frame.
void KdTreeRebuild(benchmark::State& state) {
    Frame frame;
    KDTree tree(frame.points, LeafSize);
    int frames = 0;
    for (auto _ : state) {
        frame.Walk(frames++);
        tree.Rebuild();
        benchmark::DoNotOptimize(tree.RootNode());
    }
}
BENCHMARK(KdTreeRebuild);

/// The horde's search for its nearest foe among the hero and the minions, as its behaviour step makes it: one tree of
/// that many friends, with a leaf for each, asked once for each of 200 demons around them.
void NearestFriendly(benchmark::State& state) {
    RandomStream random;
    random.Seed(11);
    std::vector<Vector3> friends;
    for (int i = 0; i < state.range(0); ++i)
        friends.push_back(Vector3::FromXZ(random.OnUnitCircle() * random.Range(0.5f, 6.0f)));
    std::vector<Vector3> demons;
    for (int i = 0; i < 200; ++i) demons.push_back(Vector3::FromXZ(random.OnUnitCircle() * random.Range(3.0f, 20.0f)));
    KDTree tree(friends, 1);
    KDQuery query;
    std::vector<int32_t> found;
    found.reserve(demons.size());
    for (auto _ : state) {
        found.clear();
        for (const Vector3& position : demons) query.ClosestPoint(tree, position, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(NearestFriendly)->Arg(10)->Arg(40)->Arg(90);

struct Cloud {
    const std::vector<Vector3>* points;

    size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(size_t index, size_t axis) const { return (*points)[index][static_cast<int>(axis)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using Index = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3, uint32_t>;

void Nanoflann(benchmark::State& state) {
    Frame frame;
    const Cloud cloud{&frame.points};
    Index index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(LeafSize));
    int frames = 0;
    for (auto _ : state) {
        frame.Walk(frames++);
        index.buildIndex();
        int64_t sum = 0;
        for (const Vector3& position : frame.queries) {
            const float point[3] = {position.x, position.y, position.z};
            uint32_t found = 0;
            float distanceSqr = 0;
            nanoflann::KNNResultSet<float, uint32_t> result(1);
            result.init(&found, &distanceSqr);
            index.findNeighbors(result, point, nanoflann::SearchParams());
            sum += found;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Nanoflann);

}  // namespace
}  // namespace Tarnwick
