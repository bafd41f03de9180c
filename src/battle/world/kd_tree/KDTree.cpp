#include "battle/world/kd_tree/KDTree.h"

#include <algorithm>
#include <limits>

#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

constexpr float Unlimited = std::numeric_limits<float>::infinity();
constexpr float Vector3::* Axes[] = {&Vector3::x, &Vector3::y, &Vector3::z};

int32_t WidestAxis(const KDBounds& cell) {
    const Vector3 size = cell.max - cell.min;
    if (size.z > std::max(size.x, size.y)) return 2;
    return size.y > size.x ? 1 : 0;
}

}  // namespace

void ThrowEmptyHeap() {
    throw ArgumentException("Heap is empty!");
}

void KDTree::Rebuild(std::span<const Vector3> points) {
    entries.resize(points.size());
    for (int32_t index = 0; index < Count(); ++index) entries[index] = {points[index], index};
    nodes.assign(1, {.start = 0, .end = Count()});
    bounds = BoundsOf(nodes.front());

    if (Count() > maxPointsPerLeafNode) pending.push_back({0, bounds});
    while (!pending.empty()) {
        const auto [nodeIndex, cell] = pending.back();
        pending.pop_back();
        // A crowd in one corner of its cell is split by its own extent instead.
        if (!TrySplit(nodeIndex, cell)) TrySplit(nodeIndex, BoundsOf(nodes[nodeIndex]));
    }
}

KDBounds KDTree::BoundsOf(const KDNode& node) const {
    KDBounds box{Vector3::One * Unlimited, Vector3::One * -Unlimited};
    for (const Entry& entry : EntriesOf(node)) {
        box.min = Vector3::Min(box.min, entry.Point);
        box.max = Vector3::Max(box.max, entry.Point);
    }
    return box;
}

bool KDTree::TrySplit(int32_t nodeIndex, const KDBounds& cell) {
    const int32_t axis = WidestAxis(cell);
    const auto coordinate = Axes[axis];
    const float pivot = (cell.min.*coordinate + cell.max.*coordinate) * 0.5f;
    const int32_t start = nodes[nodeIndex].start;
    const int32_t end = nodes[nodeIndex].end;

    Entry* const first = entries.data();
    const auto isBelow = [&](const Entry& entry) { return entry.Point.*coordinate < pivot; };
    const auto split = static_cast<int32_t>(std::partition(first + start, first + end, isBelow) - first);
    if (split == start || split == end) return false;

    const auto negative = static_cast<int32_t>(nodes.size());
    nodes[nodeIndex] = {start, end, negative, axis, pivot};
    nodes.push_back({.start = start, .end = split});
    nodes.push_back({.start = split, .end = end});
    if (split - start > maxPointsPerLeafNode) pending.emplace_back(negative, cell).Cell.max.*coordinate = pivot;
    if (end - split > maxPointsPerLeafNode) pending.emplace_back(negative + 1, cell).Cell.min.*coordinate = pivot;
    return true;
}

KDQuery::KDQueryNode KDQuery::Descend(const KDNode& node, KDQueryNode& near, Vector3 position) {
    const auto coordinate = Axes[node.partitionAxis];
    const bool below = near.tempClosestPoint.*coordinate < node.partitionCoordinate;
    near.nodeIndex = below ? node.negativeChildIndex : node.PositiveChildIndex();

    KDQueryNode far = near;
    far.nodeIndex = below ? node.PositiveChildIndex() : node.negativeChildIndex;
    far.tempClosestPoint.*coordinate = node.partitionCoordinate;
    far.distance = Vector3::DistanceSquared(far.tempClosestPoint, position);
    return far;
}

void KDQuery::Reset(const KDTree& tree, Vector3 position) {
    hits.clear();
    work.clear();
    if (tree.Count() == 0) return;
    const Vector3 closest = tree.bounds.ClosestPoint(position);
    work.push_back({0, closest, Vector3::DistanceSquared(closest, position)});
}

template <class Visitor>
void KDQuery::Search(const KDTree& tree, Vector3 position, const float& range, Visitor visit) {
    // Depth first, the near side of every plane before the far one. Over the battle's crowds that found the nearest
    // a good deal sooner than taking the nearest cell first from a heap, whose upkeep cost more than it saved.
    Reset(tree, position);
    while (!work.empty()) {
        KDQueryNode next = work.back();
        work.pop_back();
        if (next.distance > range) continue;

        const KDNode* node = &tree.nodes[next.nodeIndex];
        for (; !node->Leaf(); node = &tree.nodes[next.nodeIndex]) {
            const KDQueryNode far = Descend(*node, next, position);
            if (far.distance <= range) work.push_back(far);
        }
        for (const KDTree::Entry& entry : tree.EntriesOf(*node)) {
            const float distance = Vector3::DistanceSquared(entry.Point, position);
            if (distance <= range) visit(KDHit{entry.Index, distance});
        }
    }
}

std::optional<KDHit> KDQuery::ClosestPoint(const KDTree& tree, Vector3 position) {
    KDHit best{-1, Unlimited};
    Search(tree, position, best.DistanceSquared, [&](KDHit hit) { best = hit; });
    return best.Index < 0 ? std::nullopt : std::optional(best);
}

std::span<const KDHit> KDQuery::KNearest(const KDTree& tree, Vector3 position, int32_t k) {
    if (k < 1) return {};

    hits.clear();
    nearest.Reset(k);
    float range = Unlimited;
    Search(tree, position, range, [&](KDHit hit) {
        nearest.PushObj(hit.Index, hit.DistanceSquared);
        if (nearest.Full()) range = nearest.HeadValue();
    });
    nearest.FlushResult(hits);
    return hits;
}

std::span<const KDHit> KDQuery::Radius(const KDTree& tree, Vector3 position, float radius) {
    const float range = radius * radius;
    Reset(tree, position);
    for (size_t visited = 0; visited < work.size(); ++visited) {
        KDQueryNode next = work[visited];
        const KDNode& node = tree.nodes[next.nodeIndex];
        if (node.Leaf()) {
            for (const KDTree::Entry& entry : tree.EntriesOf(node)) {
                const float distance = Vector3::DistanceSquared(entry.Point, position);
                if (distance <= range) hits.push_back({entry.Index, distance});
            }
            continue;
        }
        const KDQueryNode far = Descend(node, next, position);
        work.push_back(next);
        if (far.distance <= range) work.push_back(far);
    }
    return hits;
}

}  // namespace Tarnwick
