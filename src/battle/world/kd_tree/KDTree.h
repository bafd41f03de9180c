// A k-d tree that is cheap enough to rebuild every frame, and the searches over it. Both keep their storage, so once
// warm neither allocates.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "battle/world/kd_tree/Heap.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

using Quorvel::Vector3;

struct KDBounds {
    Vector3 min;
    Vector3 max;

    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min), max); }
};

struct KDNode {
    static constexpr int32_t NoChild = -1;

    bool Leaf() const { return negativeChildIndex == NoChild; }
    int32_t Count() const { return end - start; }
    int32_t PositiveChildIndex() const { return negativeChildIndex + 1; }

    // The node's range of the tree's entries.
    int32_t start = 0;
    int32_t end = 0;
    int32_t negativeChildIndex = NoChild;  // It holds the points below the plane.
    int32_t partitionAxis = 0;
    float partitionCoordinate = 0;
};

class KDTree {
public:
    /// Only a cluster of identical points makes a larger leaf.
    explicit KDTree(int32_t maxPointsPerLeafNode) : maxPointsPerLeafNode(maxPointsPerLeafNode) {}

    /// Takes a copy; searches answer with indices into `points`.
    void Rebuild(std::span<const Vector3> points);
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

private:
    friend class KDQuery;

    struct Entry {
        Vector3 Point;
        int32_t Index;
    };
    struct PendingNode {
        int32_t NodeIndex;
        KDBounds Cell;
    };

    std::span<const Entry> EntriesOf(const KDNode& node) const {
        return {entries.data() + node.start, entries.data() + node.end};
    }
    KDBounds BoundsOf(const KDNode& node) const;
    /// False, with the node left a leaf, when the middle of the cell has all its points on one side.
    bool TrySplit(int32_t nodeIndex, const KDBounds& cell);

    int32_t maxPointsPerLeafNode;
    std::vector<Entry> entries;  // Those of one node lie together.
    std::vector<KDNode> nodes;   // The root first.
    std::vector<PendingNode> pending;
    KDBounds bounds;
};

struct KDHit {
    int32_t Index = 0;
    float DistanceSquared = 0;
};

/// One search at a time; a result is good until the next.
class KDQuery {
public:
    /// Of points that coincide, the last.
    std::optional<KDHit> ClosestPoint(const KDTree& tree, Vector3 position);
    /// Farthest first.
    std::span<const KDHit> KNearest(const KDTree& tree, Vector3 position, int32_t k);
    /// The radius counts as inside. The order is that of a breadth-first walk, not of distance.
    std::span<const KDHit> Radius(const KDTree& tree, Vector3 position, float radius);

private:
    struct KDQueryNode {
        int32_t nodeIndex;
        Vector3 tempClosestPoint;  // Of the node's cell.
        float distance;            // Squared.
    };

    /// Turns `near` into the child on the position's side of its plane, and gives the other.
    static KDQueryNode Descend(const KDNode& node, KDQueryNode& near, Vector3 position);
    void Reset(const KDTree& tree, Vector3 position);
    /// Visits the points within `range` of the position, the near side of every plane first. The visitor may shrink the
    /// range.
    template <class Visitor>
    void Search(const KDTree& tree, Vector3 position, const float& range, Visitor visit);

    KSmallestHeap<int32_t> nearest;  // The best points so far.
    std::vector<KDQueryNode> work;   // Cells still to search: a stack, or the radius search's queue.
    std::vector<KDHit> hits;
};

}  // namespace Tarnwick
