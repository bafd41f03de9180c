#include "battle/world/kd_tree/KDTree.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace Tarnwick {

namespace {

constexpr int32_t InitialIndexStackSize = 64;

size_t WordsFor(size_t slots) {
    return (slots + 63) / 64;
}

/// The bits of a word that stand for places from `from` on, of a run of bits whose word `word` it is.
uint64_t BitsFrom(int32_t word, int32_t from) {
    const int32_t first = word * 64;
    if (from <= first) return ~uint64_t{0};
    if (from >= first + 64) return 0;
    return ~uint64_t{0} << (from - first);
}

int32_t WidestAxis(const KDBounds& cell) {
    const Vector3 size = cell.size();
    if (size.z > std::max(size.x, size.y)) return 2;
    return size.y > size.x ? 1 : 0;
}

}  // namespace

KDTree::KDTree(std::vector<Vector3>& points, int32_t maxPointsPerLeafNode)
    : nodes(points.size()),
      points(&points),
      permutation(points.size()),
      belowBits(WordsFor(points.size())),
      count(static_cast<int32_t>(points.size())),
      maxPointsPerLeafNode(maxPointsPerLeafNode),
      indexStack(InitialIndexStackSize) {
    for (std::vector<float>& coordinates : fewByAxis) coordinates.resize(FewPoints);
    Rebuild();
}

void KDTree::SetCount(int32_t newCount) {
    count = std::max(0, newCount);
    if (std::ssize(*points) < count) points->resize(count);
    if (std::ssize(permutation) < count) {
        permutation.resize(count);
        belowBits.resize(WordsFor(count));
    }
}

void KDTree::Rebuild(int32_t leafSize) {
    for (int32_t slot = 0; slot < count; ++slot) permutation[slot] = slot;
    if (leafSize >= 1) maxPointsPerLeafNode = leafSize;

    const int32_t nodesNeeded = std::max(1, 2 * count - 1);
    if (std::ssize(nodes) < nodesNeeded) nodes.resize(nodesNeeded);
    nodeCount = 0;
    rootIndex = CreateNode(0, count, BoundsOfPoints());

    indexStackCount = 0;
    PushIndex(rootIndex);
    while (indexStackCount > 0) SplitNode(indexStack[--indexStackCount]);
    CopyFew();
}

void KDTree::CopyFew() {
    fewCount = 0;
    if (count > FewPoints) return;
    fewCount = (static_cast<size_t>(count) + 3) / 4 * 4;
    constexpr float Far = std::numeric_limits<float>::infinity();
    for (int32_t axis = 0; axis < 3; ++axis) {
        float* const coordinates = fewByAxis[axis].data();
        const auto coordinate = KDAxes[axis];
        for (int32_t index = 0; index < count; ++index) coordinates[index] = (*points)[index].*coordinate;
        for (size_t index = count; index < fewCount; ++index) coordinates[index] = Far;
    }
}

int32_t KDTree::CreateNode(int32_t start, int32_t end, const KDBounds& bounds) {
    if (nodeCount == std::ssize(nodes)) nodes.resize(std::max<size_t>(1, nodes.size() * 2));
    const int32_t index = nodeCount++;
    nodes[index] = {.index = index, .start = start, .end = end, .bounds = bounds};
    return index;
}

KDBounds KDTree::BoundsOfPoints() const {
    constexpr float Largest = std::numeric_limits<float>::max();
    KDBounds box{Vector3::One * Largest, Vector3::One * -Largest};
    for (int32_t index = 0; index < count; ++index) {
        box.min = Vector3::Min(box.min, (*points)[index]);
        box.max = Vector3::Max(box.max, (*points)[index]);
    }
    return box;
}

void KDTree::PushIndex(int32_t nodeIndex) {
    if (indexStackCount == std::ssize(indexStack)) indexStack.resize(indexStack.size() * 2);
    indexStack[indexStackCount++] = nodeIndex;
}

void KDTree::SplitNode(int32_t nodeIndex) {
    KDNode& node = nodes[nodeIndex];
    if (node.Count() <= maxPointsPerLeafNode) return;  // It was made a leaf.

    const int32_t axis = WidestAxis(node.bounds);
    const float pivot = CalculatePivot(node, axis);
    node.partitionAxis = axis;
    node.partitionCoordinate = pivot;
    const int32_t start = node.start;
    const int32_t end = node.end;
    const int32_t split = Partition(start, end, pivot, axis);

    KDBounds negativeCell = node.bounds;
    negativeCell.max.*KDAxes[axis] = pivot;
    KDBounds positiveCell = node.bounds;
    positiveCell.min.*KDAxes[axis] = pivot;
    // Creating the children may move the nodes: from here on, the parent is reached by its index.
    const int32_t negative = CreateNode(start, split, negativeCell);
    const int32_t positive = CreateNode(split, end, positiveCell);
    KDNode& parent = nodes[nodeIndex];
    if (split == start || split == end) {
        // All of its points lie on one side; the two children stay unused.
        parent.partitionAxis = -1;
        return;
    }
    parent.negativeChildIndex = negative;
    parent.positiveChildIndex = positive;
    if (split - start > maxPointsPerLeafNode) PushIndex(negative);
    if (end - split > maxPointsPerLeafNode) PushIndex(positive);
}

float KDTree::CalculatePivot(const KDNode& node, int32_t axis) const {
    const auto coordinate = KDAxes[axis];
    const float middle = (node.bounds.min.*coordinate + node.bounds.max.*coordinate) * 0.5f;
    bool anyBelow = false;
    bool anyAbove = false;
    for (int32_t slot = node.start; slot < node.end; ++slot) {
        const bool below = (*points)[permutation[slot]].*coordinate < middle;
        anyBelow |= below;
        anyAbove |= !below;
        if (anyBelow && anyAbove) return middle;
    }
    const auto byCoordinate = [&](int32_t a, int32_t b) { return (*points)[a].*coordinate < (*points)[b].*coordinate; };
    const auto slots = std::span(permutation).subspan(node.start, node.Count());
    const int32_t extreme =
        anyBelow ? *std::ranges::max_element(slots, byCoordinate) : *std::ranges::min_element(slots, byCoordinate);
    return (*points)[extreme].*coordinate;
}

int32_t KDTree::Partition(int32_t start, int32_t end, float pivot, int32_t axis) {
    // Which side a point falls is as good as random to the processor, so the sides are found without branching on
    // them, a bit for each slot, and only the points out of place are visited after. The swaps are those of the walk
    // from both ends: the k-th point not below among the first `split` slots trades places with the k-th point below
    // among the rest, counted from the end.
    const auto coordinate = KDAxes[axis];
    const Vector3* const positions = points->data();
    int32_t* const order = permutation.data();
    uint64_t* const below = belowBits.data();
    const int32_t slots = end - start;
    const int32_t words = static_cast<int32_t>(WordsFor(static_cast<size_t>(slots)));
    int32_t belowCount = 0;
    for (int32_t word = 0; word < words; ++word) {
        const int32_t first = start + word * 64;
        const int32_t last = std::min(end, first + 64);
        uint64_t bits = 0;
        for (int32_t slot = first; slot < last; ++slot) {
            bits |= static_cast<uint64_t>(positions[order[slot]].*coordinate < pivot) << (slot - first);
        }
        below[word] = bits;
        belowCount += std::popcount(bits);
    }

    // By place from `start`: those before `belowCount` that are not below, in order, and those from it on that are,
    // from the end back. There are as many of either.
    int32_t leftWord = 0;
    uint64_t left = ~below[0] & ~BitsFrom(0, belowCount);
    int32_t rightWord = words - 1;
    uint64_t right = words > 0 ? below[rightWord] & BitsFrom(rightWord, belowCount) : 0;
    while (true) {
        while (left == 0 && ++leftWord < words) left = ~below[leftWord] & ~BitsFrom(leftWord, belowCount);
        if (left == 0) break;
        while (right == 0) {
            --rightWord;
            right = below[rightWord] & BitsFrom(rightWord, belowCount);
        }
        const int32_t leftPlace = leftWord * 64 + std::countr_zero(left);
        const int32_t rightBit = 63 - std::countl_zero(right);
        left &= left - 1;
        right &= ~(uint64_t{1} << rightBit);
        std::swap(order[start + leftPlace], order[start + rightWord * 64 + rightBit]);
    }
    return start + belowCount;
}

}  // namespace Tarnwick
