#include "battle/world/kd_tree/KDQuery.h"

#include <algorithm>
#include <limits>

#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

constexpr float Unlimited = std::numeric_limits<float>::infinity();

}  // namespace

void ThrowEmptyHeap() {
    throw ArgumentException("Heap is empty!");
}

KDQuery::KDQuery(int32_t queryNodesSize) : queueArray(std::max(1, queryNodesSize)), minHeap(queryNodesSize) {}

KDQueryNode KDQuery::Descend(const KDNode& node, KDQueryNode& near, Vector3 position) {
    const int32_t axis = node.partitionAxis;
    const float plane = node.partitionCoordinate;
    const Vector3 closest = near.tempClosestPoint;
    const bool below = closest[axis] - plane < 0;
    // Built whole rather than written through the axis: that keeps it out of memory on the hot path.
    const Vector3 farPoint{axis == 0 ? plane : closest.x, axis == 1 ? plane : closest.y, axis == 2 ? plane : closest.z};
    const KDQueryNode far{below ? node.positiveChildIndex : node.negativeChildIndex, farPoint,
                          Vector3::DistanceSquared(farPoint, position)};
    near.nodeIndex = below ? node.negativeChildIndex : node.positiveChildIndex;
    return far;
}

KDQueryNode KDQuery::RootOf(const KDTree& tree, Vector3 position) {
    const Vector3 closest = tree.RootNode().bounds.ClosestPoint(position);
    return {tree.RootIndex(), closest, Vector3::DistanceSquared(closest, position)};
}

template <class Visitor>
void KDQuery::SearchNearestFirst(const KDTree& tree, Vector3 position, const float& range, Visitor visit) {
    const std::vector<KDNode>& nodes = tree.Nodes();
    const std::vector<Vector3>& points = tree.Points();
    const std::span<const int32_t> permutation = tree.Permutation();

    ResetQueue();
    minHeap.Clear();
    const int32_t root = PushToQueue(RootOf(tree, position));
    minHeap.PushObj(root, queueArray[root].distance);
    // Every cell left is at least as far as the first, and the range only shrinks.
    while (!minHeap.Empty() && minHeap.HeadValue() <= range) {
        KDQueryNode next = queueArray[minHeap.PopObj()];
        const KDNode* node = &nodes[next.nodeIndex];
        // The near child shares its parent's nearest point, so no cell waiting comes before it: it is searched at
        // once. A far cell beyond the range would never be searched, so it is not queued. Both children of a node
        // that was split hold points.
        for (; !node->Leaf(); node = &nodes[next.nodeIndex]) {
            const KDQueryNode far = Descend(*node, next, position);
            if (far.distance <= range) minHeap.PushObj(PushToQueue(far), far.distance);
        }
        for (int32_t slot = node->start; slot < node->end; ++slot) {
            const int32_t index = permutation[slot];
            const float distance = Vector3::DistanceSquared(points[index], position);
            if (distance <= range) visit(index, distance);
        }
    }
}

void KDQuery::ClosestPoint(const KDTree& tree, Vector3 position, std::vector<int32_t>& resultIndices,
                           std::vector<float>* resultDistances) {
    if (tree.Points().empty()) return;
    int32_t bestIndex = 0;
    float bestDistance = Unlimited;
    SearchNearestFirst(tree, position, bestDistance, [&](int32_t index, float distance) {
        bestIndex = index;
        bestDistance = distance;
    });
    resultIndices.push_back(bestIndex);
    if (resultDistances) resultDistances->push_back(bestDistance);
}

void KDQuery::KNearest(const KDTree& tree, Vector3 position, int32_t k, std::vector<int32_t>& resultIndices,
                       std::vector<float>* resultDistances) {
    if (k < 1 || tree.Points().empty()) return;
    KSmallestHeap<int32_t>& nearest = heaps.try_emplace(k, k).first->second;
    nearest.Clear();
    float range = Unlimited;
    SearchNearestFirst(tree, position, range, [&](int32_t index, float distance) {
        nearest.PushObj(index, distance);
        if (nearest.Full()) range = nearest.HeadValue();
    });
    nearest.FlushResult(resultIndices, resultDistances);
}

int32_t KDQuery::PushToQueue(const KDQueryNode& node) {
    if (count == std::ssize(queueArray)) queueArray.resize(queueArray.size() * 2);
    queueArray[count] = node;
    return count++;
}

void KDQuery::ResetQueue() {
    count = 0;
    queryIndex = 0;
}

void KDQuery::Radius(const KDTree& tree, Vector3 position, float radius, std::vector<int32_t>& resultIndices) {
    if (tree.Points().empty()) return;
    const std::vector<KDNode>& nodes = tree.Nodes();
    const std::vector<Vector3>& points = tree.Points();
    const std::span<const int32_t> permutation = tree.Permutation();
    const float squaredRadius = radius * radius;

    ResetQueue();
    PushToQueue(RootOf(tree, position));
    while (LeftToProcess() > 0) {
        KDQueryNode next = queueArray[queryIndex++];
        const KDNode& node = nodes[next.nodeIndex];
        if (node.Leaf()) {
            for (int32_t slot = node.start; slot < node.end; ++slot) {
                const int32_t index = permutation[slot];
                if (Vector3::DistanceSquared(points[index], position) <= squaredRadius) resultIndices.push_back(index);
            }
            continue;
        }
        const KDQueryNode far = Descend(node, next, position);
        PushToQueue(next);
        if (far.distance <= squaredRadius) PushToQueue(far);
    }
}

}  // namespace Tarnwick
