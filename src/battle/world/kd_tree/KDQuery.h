// Searches a KDTree for the nearest point, the k nearest, or all within a radius. One query object serves one search
// at a time and keeps its work storage and its result heaps, so once warm it allocates nothing. Results are point
// indices into the tree's array, appended to the caller's lists; distances are SQUARED.
#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "battle/world/kd_tree/Heap.h"
#include "battle/world/kd_tree/KDTree.h"

namespace Tarnwick {

/// A cell still to search.
struct KDQueryNode {
    int32_t nodeIndex = 0;
    Vector3 tempClosestPoint;  // The point of the cell nearest to the searched position.
    float distance = 0;        // Squared, from that point to the searched position.
};

/// Which points a search may find: it passes over the others as if the tree did not hold them. It refers to the
/// caller's callable, which must outlive the search.
class PointFilter {
public:
    template <class Accept>
        requires std::is_invocable_r_v<bool, const Accept&, int32_t>
    PointFilter(const Accept& accept)
        : callable(&accept),
          call([](const void* target, int32_t index) { return (*static_cast<const Accept*>(target))(index); }) {}

    bool operator()(int32_t index) const { return call(callable, index); }

private:
    const void* callable;
    bool (*call)(const void* callable, int32_t index);
};

class KDQuery {
public:
    /// Room for that many cells to search before the storage has to grow.
    explicit KDQuery(int32_t queryNodesSize = 2048);

    /// The nearest point; of several at one distance, the last in the tree's order. A tree over no points appends
    /// nothing, and one whose Count is 0 appends index 0 at infinity. A tree of few points is scanned whole instead,
    /// which answers the same wherever one point is nearer than every other.
    void ClosestPoint(const KDTree& tree, Vector3 position, std::vector<int32_t>& resultIndices,
                      std::vector<float>* resultDistances = nullptr);
    /// The k nearest, or all of them if there are fewer, FARTHEST first. A k below 1 finds nothing.
    void KNearest(const KDTree& tree, Vector3 position, int32_t k, std::vector<int32_t>& resultIndices,
                  std::vector<float>* resultDistances = nullptr);
    /// The nearest of the points that `accept` takes; nothing when it takes none.
    void ClosestPoint(const KDTree& tree, Vector3 position, PointFilter accept, std::vector<int32_t>& resultIndices,
                      std::vector<float>* resultDistances = nullptr);
    /// The k nearest of the points that `accept` takes, or all of those if there are fewer, FARTHEST first.
    void KNearest(const KDTree& tree, Vector3 position, int32_t k, PointFilter accept,
                  std::vector<int32_t>& resultIndices, std::vector<float>* resultDistances = nullptr);
    /// Those within `radius`, which counts as inside. The order is that of a breadth-first walk, not of distance.
    void Radius(const KDTree& tree, Vector3 position, float radius, std::vector<int32_t>& resultIndices);

    /// Work entries handed out and not yet taken: the radius search's queue.
    int32_t LeftToProcess() const { return count - queryIndex; }

private:
    /// Turns `near` into the child on the position's side of the node's plane, and gives the other.
    static KDQueryNode Descend(const KDNode& node, KDQueryNode& near, Vector3 position);
    static KDQueryNode RootOf(const KDTree& tree, Vector3 position);
    /// The one point of a tree of few points that lies nearer than every other, by a scan of them all; false for a
    /// larger tree, or when two or more share the least distance: the order of the tree's search tells which of those
    /// it finds.
    static bool TryNearestOfFew(const KDTree& tree, Vector3 position, int32_t& index, float& distance);
    /// Hands out the next work entry; its index stays good while the query runs.
    int32_t PushToQueue(const KDQueryNode& node);
    void ResetQueue();
    /// Visits the points within `range`, the nearest cell first. The visitor may shrink the range.
    template <class Visitor>
    void SearchNearestFirst(const KDTree& tree, Vector3 position, const float& range, Visitor visit);
    template <class Accept>
    void KNearestOf(const KDTree& tree, Vector3 position, int32_t k, const Accept& accept,
                    std::vector<int32_t>& resultIndices, std::vector<float>* resultDistances);

    std::vector<KDQueryNode> queueArray;  // The work entries, reused from one query to the next.
    MinHeap<int32_t> minHeap;             // The cells of a nearest search, by the index of their entry, nearest first.
    int32_t count = 0;
    int32_t queryIndex = 0;
    std::map<int32_t, KSmallestHeap<int32_t>> heaps;  // One for each k asked for.
};

}  // namespace Tarnwick
