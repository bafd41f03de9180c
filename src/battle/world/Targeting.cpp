/*
 * Answers who is near a point by searching k-d trees over positions that the matrix holds. A
 * public call chooses the trees by side and flags, leases a query from one of two pools, and lets
 * it search each tree and turn the found indexes into entities. Results are copied out before the
 * lease ends, because the next borrower overwrites them. Tree, position array and entity array
 * belong together: an index found in a tree is used directly on the entity array.
 */
#include "battle/world/Targeting.h"

#include <algorithm>

namespace Tarnwick {

namespace {

constexpr int32_t IN_RANGE_CAPACITY = 500;
// For each of the two pools. A pool grows past this when more queries are out at once, since an
// extra query joins it on return.
constexpr int32_t QueriesAtStart = 3;

/// Stable, and unlike std::stable_sort it allocates nothing. The lists are short.
void SortByDistance(std::vector<Target>& targets) {
    for (auto next = targets.begin(); next != targets.end(); ++next) {
        // Everything before `next` is already sorted, and the rotation moves `next` in front of
        // the first larger distance. From 2, 5, 3 the last step finds the 5 and gives 2, 3, 5.
        // Equal distances keep their order because the upper bound lies behind them.
        std::rotate(std::ranges::upper_bound(targets.begin(), next, next->second, {}, &Target::second), next, next + 1);
    }
}

}  // namespace

// The trees are built over the whole of their arrays, all at the origin: one leaf that means nothing until the first
// refill.
TargetingMatrix::TargetingMatrix()
    : onNavmeshEnemyPositions(ENEMY_CAPACITY),
      onNavmeshEnemyEntities(ENEMY_CAPACITY),
      offNavmeshEnemyPositions(ENEMY_CAPACITY),
      offNavmeshEnemyEntities(ENEMY_CAPACITY),
      minionPositions(MINION_CAPACITY),
      minionEntities(MINION_CAPACITY),
      dropPositions(DROPS_CAPACITY),
      dropEntities(DROPS_CAPACITY),
      onNavmeshEnemyInRangePositions(IN_RANGE_CAPACITY),
      onNavmeshEnemyInRangeEntities(IN_RANGE_CAPACITY),
      onNavmeshEnemyKdTree(onNavmeshEnemyPositions, 8),
      offNavmeshEnemyKdTree(offNavmeshEnemyPositions, 8),
      onNavmeshEnemyInRangeKdTree(onNavmeshEnemyInRangePositions, 4),
      minionKdTree(minionPositions, 1),
      dropKdTree(dropPositions, 4),
      allEnemiesTreesData{
          {{&onNavmeshEnemyKdTree, &onNavmeshEnemyEntities}, {&offNavmeshEnemyKdTree, &offNavmeshEnemyEntities}}},
      onNavmeshInRangeEnemiesTreesData{{{&onNavmeshEnemyInRangeKdTree, &onNavmeshEnemyInRangeEntities}}},
      minionTreesData{{{&minionKdTree, &minionEntities}}},
      dropTreesData{{{&dropKdTree, &dropEntities}}} {}

// The query's own room holds every cell of the largest tree, so that it never has to grow.
Targeting::TargetQuery::TargetQuery(int32_t size) {
    indexes.reserve(size);
    distances.reserve(size);
}

Targeting::TargetMultiQuery::TargetMultiQuery(int32_t size) : query(size) {
    foundEntities.reserve(size);
}

// A tree can outlast an entity, so each of the three leaves out what has been deleted since it was built, and finds
// what lies beyond it in its place. A first search that meets no deleted entity answers alone.

void Targeting::TargetMultiQuery::Nearest(TargetingMatrix::TreeList trees, Vector3 position) {
    // Leaves one entry, or none when no tree holds a living entity.
    foundEntities.clear();
    Target best = NoTarget;
    for (const auto& [tree, entities] : trees) {
        if (tree->Count() == 0) continue;
        const auto live = [entities](int32_t index) { return (*entities)[index].Exists(); };
        query.indexes.clear();
        query.distances.clear();
        query.query.ClosestPoint(*tree, position, query.indexes, &query.distances);
        if (!query.indexes.empty() && !live(query.indexes.front())) {
            // Both lists are emptied together because they are read in parallel. If the filtered
            // search finds nothing alive, the tree is skipped below.
            query.indexes.clear();
            query.distances.clear();
            query.query.ClosestPoint(*tree, position, live, query.indexes, &query.distances);
        }
        if (query.indexes.empty()) continue;
        const float distance = query.distances.front();
        // Relies on NoTarget's distance being larger than a real one. On a tie the earlier tree
        // wins, which among all enemies is the one on the navmesh.
        if (distance < best.second) best = {(*entities)[query.indexes.front()], distance};
    }
    if (!best.first.IsNone()) foundEntities.push_back(best);
}

void Targeting::TargetMultiQuery::Radius(TargetingMatrix::TreeList trees, Vector3 position, float radius) {
    foundEntities.clear();
    for (const auto& [tree, entities] : trees) {
        if (tree->Count() == 0) continue;
        query.indexes.clear();
        query.query.Radius(*tree, position, radius, query.indexes);
        for (const int32_t index : query.indexes) {
            const Entity entity = (*entities)[index];
            // No second search is needed here: a radius has no count to fill, so a deleted entity
            // takes no living one's place. The -1 marks a distance that was not kept, so these
            // results must not be sorted by it. They come in the tree's order.
            if (entity.Exists()) foundEntities.emplace_back(entity, -1.0f);
        }
    }
}

void Targeting::TargetMultiQuery::KNearest(TargetingMatrix::TreeList trees, Vector3 position, int32_t k,
                                           bool sortByDistance) {
    foundEntities.clear();
    for (const auto& [tree, entities] : trees) {
        if (tree->Count() == 0) continue;
        const auto live = [entities](int32_t index) { return (*entities)[index].Exists(); };
        query.indexes.clear();
        query.distances.clear();
        query.query.KNearest(*tree, position, k, query.indexes, &query.distances);
        // One deleted entity among the k has used up a place, so the whole search is repeated with
        // the filter instead of just dropping it.
        if (!std::ranges::all_of(query.indexes, live)) {
            query.indexes.clear();
            query.distances.clear();
            query.query.KNearest(*tree, position, k, live, query.indexes, &query.distances);
        }
        for (size_t found = 0; found < query.indexes.size(); ++found)
            foundEntities.emplace_back((*entities)[query.indexes[found]], query.distances[found]);
        // Each tree may give k of its own, so the merged list is cut back to the nearest k. With k
        // of 3, distances 1, 4, 6 from one tree and 2, 3, 9 from the next leave 1, 2, 3.
        if (std::ssize(foundEntities) > k) {
            SortByDistance(foundEntities);
            foundEntities.resize(k);
        }
    }
    // Without this the order is not promised, even though a cut above happens to sort.
    if (sortByDistance) SortByDistance(foundEntities);
}

Targeting::Targeting(TargetingMatrix& matrix) : matrix(matrix) {
    for (int32_t made = 0; made < QueriesAtStart; ++made) {
        nearestQueries.push_back(std::make_unique<TargetMultiQuery>(NEAREST_QUERY_SIZE));
        aoeQueries.push_back(std::make_unique<TargetMultiQuery>(AOE_QUERY_SIZE));
    }
}

// Ownership passes to the caller as a bare pointer and comes back through the matching return
// method. QueryLease pairs the two. An empty pool makes a new query instead of failing, so leases
// may overlap.
Targeting::TargetMultiQuery* Targeting::Take(Queries& pool, int32_t size) {
    if (pool.empty()) return new TargetMultiQuery(size);
    TargetMultiQuery* query = pool.back().release();
    pool.pop_back();
    return query;
}

Targeting::TargetMultiQuery* Targeting::GetNearestQuery() {
    return Take(nearestQueries, NEAREST_QUERY_SIZE);
}

void Targeting::ReturnNearestQuery(TargetMultiQuery* query) {
    nearestQueries.emplace_back(query);
}

Targeting::TargetMultiQuery* Targeting::GetAoEQuery() {
    return Take(aoeQueries, AOE_QUERY_SIZE);
}

void Targeting::ReturnAoEQuery(TargetMultiQuery* query) {
    aoeQueries.emplace_back(query);
}

// Borrows a query for one scope and gives it back in the destructor, on every way out. The pool is
// remembered because the two kinds are made with different sizes and must not mix. The lease holds
// a reference, so it must not outlive the Targeting.
Targeting::QueryLease::QueryLease(Targeting& targeting, Pool pool)
    : targeting(targeting),
      pool(pool),
      query(pool == Pool::Nearest ? targeting.GetNearestQuery() : targeting.GetAoEQuery()) {}

Targeting::QueryLease::~QueryLease() {
    if (pool == Pool::Nearest) {
        targeting.ReturnNearestQuery(query);
    } else {
        targeting.ReturnAoEQuery(query);
    }
}

Target Targeting::GetNearestEnemy(Vector3 position, EnemyTargetingFlags flags) {
    return Nearest(Enemies(flags), position);
}

Target Targeting::GetNearestEnemyInEngagementZone(Vector3 position) {
    return Nearest(matrix.OnNavmeshInRangeEnemiesTreesData(), position);
}

Target Targeting::GetNearestFriendly(Vector3 position) {
    return Nearest(matrix.MinionTreesData(), position);
}

void Targeting::GetEnemyEntitiesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets, size_t limit,
                                            bool clearTargets, EnemyTargetingFlags flags) {
    // Without clearing, the finds are appended, and the limit counts only those of this call: 4
    // targets already there and a limit of 10 can give 14.
    if (clearTargets) targets.clear();
    Within(Enemies(flags), position, radius, targets, limit);
}

void Targeting::GetFriendlyEntitiesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets,
                                               size_t limit, bool clearTargets) {
    if (clearTargets) targets.clear();
    Within(matrix.MinionTreesData(), position, radius, targets, limit);
}

void Targeting::GetCollectablesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets, size_t limit) {
    targets.clear();
    Within(matrix.DropTreesData(), position, radius, targets, limit);
}

void Targeting::GetKNearestFriendlies(Vector3 position, int32_t k, std::vector<Target>& targets) {
    KNearest(matrix.MinionTreesData(), position, k, targets);
}

void Targeting::GetKNearestEnemies(Vector3 position, int32_t k, std::vector<Target>& targets) {
    // Searches only enemies on the navmesh. The overload with a range takes flags and can include
    // the others.
    KNearest(matrix.OnNavmeshEnemiesTreesData(), position, k, targets);
}

void Targeting::GetKNearestEnemiesInEngagementZone(Vector3 position, int32_t k, std::vector<Target>& targets) {
    KNearest(matrix.OnNavmeshInRangeEnemiesTreesData(), position, k, targets);
}

void Targeting::GetKNearestEnemies(Vector3 position, float range, int32_t k, std::vector<Target>& targets,
                                   EnemyTargetingFlags flags) {
    KNearestWithout<>(Enemies(flags), position, range, k, targets);
}

TargetingMatrix::TreeList Targeting::Enemies(EnemyTargetingFlags flags) const {
    // Any flag other than OnNavmesh selects both enemy trees.
    return flags == EnemyTargetingFlags::OnNavmesh ? matrix.OnNavmeshEnemiesTreesData() : matrix.AllEnemiesTreesData();
}

TargetingMatrix::TreeList Targeting::ChainTrees(Side side) const {
    return side == Side::Enemy ? matrix.AllEnemiesTreesData() : matrix.MinionTreesData();
}

Target Targeting::Nearest(TargetingMatrix::TreeList trees, Vector3 position) {
    const QueryLease query(*this, Pool::Nearest);
    query->Nearest(trees, position);
    // The target is copied into the return value before the lease is destroyed.
    return query->foundEntities.empty() ? NoTarget : query->foundEntities.front();
}

void Targeting::Within(TargetingMatrix::TreeList trees, Vector3 position, float radius, std::vector<Entity>& targets,
                       size_t limit) {
    const QueryLease query(*this, Pool::AoE);
    query->Radius(trees, position, radius);
    // The finds are not sorted, so a limit keeps the first ones met and not the nearest.
    const size_t count = std::min(limit, query->foundEntities.size());
    for (size_t found = 0; found < count; ++found) targets.push_back(query->foundEntities[found].first);
}

void Targeting::KNearest(TargetingMatrix::TreeList trees, Vector3 position, int32_t k, std::vector<Target>& targets) {
    const QueryLease query(*this, Pool::AoE);
    query->KNearest(trees, position, k, false);
    // Replaces what the caller's list held. Copying, rather than swapping, lets the pooled query
    // keep its reserved room.
    targets.assign(query->foundEntities.begin(), query->foundEntities.end());
}

}  // namespace Tarnwick
