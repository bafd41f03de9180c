#include "battle/world/kd_tree/KDQuery.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

constexpr float Unlimited = std::numeric_limits<float>::infinity();

using Floats = float __attribute__((ext_vector_type(4)));
using Ints = int32_t __attribute__((ext_vector_type(4)));

Floats LoadFloats(const float* values) {
    Floats loaded;
    std::memcpy(&loaded, values, sizeof(loaded));
    return loaded;
}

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

bool KDQuery::TryNearestOfFew(const KDTree& tree, Vector3 position, int32_t& index, float& distance) {
    const std::span<const float> xs = tree.FewByAxis(0);
    if (tree.Count() == 0 || xs.empty()) return false;
    const float* const ys = tree.FewByAxis(1).data();
    const float* const zs = tree.FewByAxis(2).data();

    // Four points at a time, each distance summed in the order of Vector3::DistanceSquared, so that it is the very
    // float that the tree's search works out for the point. Each lane keeps its least distance, the group that gave
    // it and whether a later point of the lane matched it; a distance that is not a number is never less nor equal.
    Floats least = Unlimited;
    Ints group = 0;
    Ints matched = 0;
    for (size_t at = 0; at < xs.size(); at += 4) {
        const Floats dx = LoadFloats(xs.data() + at) - position.x;
        const Floats dy = LoadFloats(ys + at) - position.y;
        const Floats dz = LoadFloats(zs + at) - position.z;
        const Floats squared = dx * dx + dy * dy + dz * dz;
        const Ints nearer = squared < least;
        matched = nearer ? Ints(0) : (matched | (squared == least));
        group = nearer ? Ints(static_cast<int32_t>(at)) : group;
        least = nearer ? squared : least;
    }
    const float nearest = std::min(std::min(least[0], least[1]), std::min(least[2], least[3]));
    // Nothing nearer than infinity: distances out of range, or not numbers. The search of the tree answers for those.
    if (!(nearest < Unlimited)) return false;
    int32_t lane = -1;
    for (int32_t each = 0; each < 4; ++each) {
        if (least[each] != nearest) continue;
        if (lane >= 0 || matched[each]) return false;
        lane = each;
    }
    index = group[lane] + lane;
    distance = nearest;
    return true;
}

void KDQuery::ClosestPoint(const KDTree& tree, Vector3 position, std::vector<int32_t>& resultIndices,
                           std::vector<float>* resultDistances) {
    if (tree.Points().empty()) return;
    int32_t bestIndex = 0;
    float bestDistance = Unlimited;
    if (!TryNearestOfFew(tree, position, bestIndex, bestDistance)) {
        SearchNearestFirst(tree, position, bestDistance, [&](int32_t index, float distance) {
            bestIndex = index;
            bestDistance = distance;
        });
    }
    resultIndices.push_back(bestIndex);
    if (resultDistances) resultDistances->push_back(bestDistance);
}

void KDQuery::ClosestPoint(const KDTree& tree, Vector3 position, PointFilter accept,
                           std::vector<int32_t>& resultIndices, std::vector<float>* resultDistances) {
    if (tree.Points().empty()) return;
    int32_t bestIndex = -1;
    float bestDistance = Unlimited;
    // The one nearest point of a small tree answers when it is taken; otherwise the search passes over what is not.
    if (!TryNearestOfFew(tree, position, bestIndex, bestDistance) || !accept(bestIndex)) {
        bestIndex = -1;
        bestDistance = Unlimited;
        SearchNearestFirst(tree, position, bestDistance, [&](int32_t index, float distance) {
            if (!accept(index)) return;
            bestIndex = index;
            bestDistance = distance;
        });
    }
    if (bestIndex < 0) return;
    resultIndices.push_back(bestIndex);
    if (resultDistances) resultDistances->push_back(bestDistance);
}

template <class Accept>
void KDQuery::KNearestOf(const KDTree& tree, Vector3 position, int32_t k, const Accept& accept,
                         std::vector<int32_t>& resultIndices, std::vector<float>* resultDistances) {
    if (k < 1 || tree.Points().empty()) return;
    KSmallestHeap<int32_t>& nearest = heaps.try_emplace(k, k).first->second;
    nearest.Clear();
    float range = Unlimited;
    SearchNearestFirst(tree, position, range, [&](int32_t index, float distance) {
        if (!accept(index)) return;
        nearest.PushObj(index, distance);
        if (nearest.Full()) range = nearest.HeadValue();
    });
    nearest.FlushResult(resultIndices, resultDistances);
}

void KDQuery::KNearest(const KDTree& tree, Vector3 position, int32_t k, std::vector<int32_t>& resultIndices,
                       std::vector<float>* resultDistances) {
    KNearestOf(tree, position, k, [](int32_t) { return true; }, resultIndices, resultDistances);
}

void KDQuery::KNearest(const KDTree& tree, Vector3 position, int32_t k, PointFilter accept,
                       std::vector<int32_t>& resultIndices, std::vector<float>* resultDistances) {
    KNearestOf(tree, position, k, accept, resultIndices, resultDistances);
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
