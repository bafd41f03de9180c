// A k-d tree over an array of points that its owner rewrites in place: writing a position and rebuilding is all it
// takes to index it. Cheap enough to rebuild every frame; its node storage only grows, so once warm it allocates
// nothing. KDQuery searches it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector.h"

namespace Tarnwick {

using Quorvel::Vector3;

/// The coordinate of each split axis: x, y, z.
inline constexpr float Vector3::* KDAxes[] = {&Vector3::x, &Vector3::y, &Vector3::z};

/// An axis-aligned box.
struct KDBounds {
    Vector3 min;
    Vector3 max;

    Vector3 size() const { return max - min; }
    /// The point of the box nearest to `point`.
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min), max); }
};

struct KDNode {
    int32_t Count() const { return end - start; }
    bool Leaf() const { return partitionAxis < 0; }

    int32_t partitionAxis = -1;  // 0, 1, 2 split on x, y, z.
    float partitionCoordinate = 0;
    int32_t index = 0;                // Its own, in the tree's nodes.
    int32_t negativeChildIndex = -1;  // The points below the plane.
    int32_t positiveChildIndex = -1;  // Those at or above it.
    // Its slots of the permutation, end excluded.
    int32_t start = 0;
    int32_t end = 0;
    /// Its parent's cell cut at the parent's plane, not the tight box of its points.
    KDBounds bounds;
};

class KDTree {
public:
    static constexpr int32_t NoChild = -1;
    /// Up to this many points a scan of every one answers a nearest search sooner than the tree: the hero and the
    /// minions, the enemies in the engagement zone. A multiple of four.
    static constexpr int32_t FewPoints = 100;

    /// Indexes all of `points`, which must outlive the tree. Only a cluster of identical points makes a leaf larger
    /// than `maxPointsPerLeafNode`.
    KDTree(std::vector<Vector3>& points, int32_t maxPointsPerLeafNode);
    KDTree(const KDTree&) = delete;
    KDTree& operator=(const KDTree&) = delete;

    /// Indexes the first `count` points from the next rebuild on. The array grows to hold them; it never shrinks.
    void SetCount(int32_t count);
    /// Rebuilds over the first Count points as they stand now. A leaf size of 1 or more replaces the tree's.
    void Rebuild(int32_t leafSize = -1);

    int32_t Count() const { return count; }
    int32_t RootIndex() const { return rootIndex; }
    const KDNode& RootNode() const { return nodes[rootIndex]; }
    const std::vector<KDNode>& Nodes() const { return nodes; }
    const std::vector<Vector3>& Points() const { return *points; }
    /// Slot to point index: a node's points are those of its slots.
    std::span<const int32_t> Permutation() const { return permutation; }
    /// For a tree of at most FewPoints, the coordinates of its points by axis as of the last rebuild, in the order of
    /// the array, then points at infinity to a whole group of four; empty for a larger tree.
    std::span<const float> FewByAxis(int32_t axis) const { return {fewByAxis[axis].data(), fewCount}; }

private:
    /// Hands out the next node, whole: a leaf over the slots with the cell given.
    int32_t CreateNode(int32_t start, int32_t end, const KDBounds& bounds);
    KDBounds BoundsOfPoints() const;
    void SplitNode(int32_t nodeIndex);
    /// The sliding midpoint: the middle of the cell, unless all of the node's points lie on one side of it.
    float CalculatePivot(const KDNode& node, int32_t axis) const;
    /// Puts the points below the pivot first and returns the first slot of the others. The order is that of a walk
    /// from both ends that swaps each point out of place from the left with the next out of place from the right.
    int32_t Partition(int32_t start, int32_t end, float pivot, int32_t axis);
    void PushIndex(int32_t nodeIndex);
    void CopyFew();

    std::vector<KDNode> nodes;
    int32_t rootIndex = -1;
    std::vector<Vector3>* points;
    std::vector<int32_t> permutation;
    /// Partition's work room, a bit for each slot of the permutation: whether its point lies below the pivot.
    std::vector<uint64_t> belowBits;
    int32_t count = 0;
    int32_t maxPointsPerLeafNode = 32;
    std::vector<int32_t> indexStack;
    int32_t indexStackCount = 0;
    int32_t nodeCount = 0;
    std::array<std::vector<float>, 3> fewByAxis;
    size_t fewCount = 0;
};

}  // namespace Tarnwick
