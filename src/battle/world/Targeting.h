// Every search for a target. The trees are refilled at the start of each frame, so a search sees where things stood
// then. A `range` and every distance that comes back are SQUARED; a `radius` is not. The battle owns both classes.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "battle/world/Fwd.h"
#include "battle/world/kd_tree/KDQuery.h"
#include "battle/world/kd_tree/KDTree.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick {

/// The positions of the battle's targets, one group to each tree. Slot i of a group's positions and slot i of its
/// entities describe the same target; the tree indexes the positions in place. The targeting tree system refills
/// them every frame, and the minions' step the engagement zone.
class TargetingMatrix final : public virtual IECSService {
public:
    static constexpr int32_t ENEMY_CAPACITY = 500;
    static constexpr int32_t MINION_CAPACITY = 90;
    static constexpr int32_t DROPS_CAPACITY = 500;

    /// A tree and the entities of its points.
    struct TreeData {
        const KDTree* tree;
        const std::vector<Entity>* entities;
    };
    /// The trees that a search walks, in order.
    using TreeList = std::span<const TreeData>;

    TargetingMatrix();
    TargetingMatrix(const TargetingMatrix&) = delete;

    // With the enemies' destructibles.
    int32_t onNavmeshEnemyCount = 0;
    std::vector<Vector3> onNavmeshEnemyPositions;
    std::vector<Entity> onNavmeshEnemyEntities;
    int32_t offNavmeshEnemyCount = 0;
    std::vector<Vector3> offNavmeshEnemyPositions;
    std::vector<Entity> offNavmeshEnemyEntities;
    // The hero first.
    int32_t minionCount = 0;
    std::vector<Vector3> minionPositions;
    std::vector<Entity> minionEntities;
    int32_t collectableCount = 0;
    std::vector<Vector3> dropPositions;
    std::vector<Entity> dropEntities;
    // The enemies on the mesh within the hero's engagement range, as of the minions' last step.
    int32_t onNavmeshEnemyInRangeCount = 0;
    std::vector<Vector3> onNavmeshEnemyInRangePositions;
    std::vector<Entity> onNavmeshEnemyInRangeEntities;

    KDTree& OnNavmeshEnemyKdTree() { return onNavmeshEnemyKdTree; }
    KDTree& OffNavmeshEnemyKdTree() { return offNavmeshEnemyKdTree; }
    KDTree& OnNavmeshEnemyInRangeKdTree() { return onNavmeshEnemyInRangeKdTree; }
    KDTree& MinionKdTree() { return minionKdTree; }
    KDTree& DropKdTree() { return dropKdTree; }

    /// Set it after adding or taking lying drops: their tree is rebuilt only then.
    bool IsChangeInCollectables = true;

    TreeList OnNavmeshEnemiesTreesData() const { return TreeList(allEnemiesTreesData).first(1); }
    /// Those on the mesh first, so that they win a tie.
    TreeList AllEnemiesTreesData() const { return allEnemiesTreesData; }
    TreeList OnNavmeshInRangeEnemiesTreesData() const { return onNavmeshInRangeEnemiesTreesData; }
    TreeList MinionTreesData() const { return minionTreesData; }
    TreeList DropTreesData() const { return dropTreesData; }

private:
    KDTree onNavmeshEnemyKdTree;
    KDTree offNavmeshEnemyKdTree;
    KDTree onNavmeshEnemyInRangeKdTree;
    KDTree minionKdTree;
    KDTree dropKdTree;

    const std::array<TreeData, 2> allEnemiesTreesData;
    const std::array<TreeData, 1> onNavmeshInRangeEnemiesTreesData;
    const std::array<TreeData, 1> minionTreesData;
    const std::array<TreeData, 1> dropTreesData;
};

enum class EnemyTargetingFlags { Any, OnNavmesh };

/// An entity and its squared distance.
using Target = std::pair<Entity, float>;

class Targeting final : public virtual IECSService {
public:
    /// What a search for the nearest gives when there is none.
    static constexpr Target NoTarget{Entity::None, std::numeric_limits<float>::max()};
    /// The room of the two kinds of pooled search.
    static constexpr int32_t NEAREST_QUERY_SIZE = 1;
    static constexpr int32_t AOE_QUERY_SIZE = 50;

    explicit Targeting(TargetingMatrix& matrix);

    Target GetNearestEnemy(Vector3 position, EnemyTargetingFlags flags = EnemyTargetingFlags::Any);
    Target GetNearestEnemyInEngagementZone(Vector3 position);
    /// The hero is a friend too.
    Target GetNearestFriendly(Vector3 position);

    // These append at most `limit`, which is a rule of the game, and not the nearest ones.
    void GetEnemyEntitiesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets, size_t limit,
                                     bool clearTargets = true, EnemyTargetingFlags flags = EnemyTargetingFlags::Any);
    void GetFriendlyEntitiesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets, size_t limit,
                                        bool clearTargets = true);
    void GetCollectablesWithinRange(Vector3 position, float radius, std::vector<Entity>& targets, size_t limit);

    // These replace `targets` with the k nearest, FARTHEST first. The enemies are those on the mesh.
    void GetKNearestFriendlies(Vector3 position, int32_t k, std::vector<Target>& targets);
    void GetKNearestEnemies(Vector3 position, int32_t k, std::vector<Target>& targets);
    void GetKNearestEnemiesInEngagementZone(Vector3 position, int32_t k, std::vector<Target>& targets);

    // These replace `targets` with those of the k nearest that are in range, NEAREST first.
    void GetKNearestEnemies(Vector3 position, float range, int32_t k, std::vector<Target>& targets,
                            EnemyTargetingFlags flags = EnemyTargetingFlags::Any);
    /// Of the enemies on the mesh.
    template <class T>
    void GetKNearestEnemiesWithoutComponent(Vector3 position, float range, int32_t k, std::vector<Target>& targets) {
        KNearestWithout<T>(matrix.OnNavmeshEnemiesTreesData(), position, range, k, targets);
    }
    template <class T1, class T2>
    void GetKNearestEnemiesWithoutComponent(Vector3 position, float range, int32_t k, std::vector<Target>& targets,
                                            EnemyTargetingFlags flags = EnemyTargetingFlags::Any) {
        KNearestWithout<T1, T2>(Enemies(flags), position, range, k, targets);
    }

    // For chains. They see the ten nearest of a side, as a rule the farthest of them first.
    template <class T>
    Entity GetNearestTargetWithoutComponent(Vector3 position, float range, Side side) {
        const QueryLease query(*this, Pool::AoE);
        query->KNearest(ChainTrees(side), position, ChainCandidateCount, false);
        for (const auto& [entity, distance] : query->foundEntities) {
            if (distance <= range && !HasAny<T>(entity)) return entity;
        }
        return Entity::None;
    }
    template <class... T>
    void GetNearestTargetsWithoutComponent(Vector3 position, float range, std::vector<Entity>& targets,
                                           int32_t capacity, Side side) {
        targets.clear();
        const QueryLease query(*this, Pool::AoE);
        query->KNearest(ChainTrees(side), position, ChainCandidateCount, false);
        for (const auto& [entity, distance] : query->foundEntities) {
            if (std::ssize(targets) < capacity && distance <= range && !HasAny<T...>(entity)) targets.push_back(entity);
        }
    }

    /// One tree's search and its result lists.
    struct TargetQuery {
        explicit TargetQuery(int32_t size);

        KDQuery query;
        std::vector<int32_t> indexes;
        std::vector<float> distances;
    };

    /// A search over a list of trees. It passes over the entities deleted since the trees were built: the nearest and
    /// the k nearest are those that still live.
    struct TargetMultiQuery {
        explicit TargetMultiQuery(int32_t size);

        /// The nearest over all the trees; on a tie, that of the earlier tree.
        void Nearest(TargetingMatrix::TreeList trees, Vector3 position);
        /// Their squared distances are not kept.
        void Radius(TargetingMatrix::TreeList trees, Vector3 position, float radius);
        /// Over several trees, the k nearest of all; each tree's come farthest first, unless sorted.
        void KNearest(TargetingMatrix::TreeList trees, Vector3 position, int32_t k, bool sortByDistance);

        std::vector<Target> foundEntities;
        TargetQuery query;
    };

    /// A search may run while another is under way, each with its own query: a pool hands them out.
    TargetMultiQuery* GetNearestQuery();
    void ReturnNearestQuery(TargetMultiQuery* query);
    TargetMultiQuery* GetAoEQuery();
    void ReturnAoEQuery(TargetMultiQuery* query);

private:
    static constexpr int32_t ChainCandidateCount = 10;
    enum class Pool { Nearest, AoE };

    /// A query from one of the pools, given back when it goes out of scope.
    class QueryLease {
    public:
        QueryLease(Targeting& targeting, Pool pool);
        QueryLease(const QueryLease&) = delete;
        ~QueryLease();

        TargetMultiQuery* operator->() const { return query; }

    private:
        Targeting& targeting;
        Pool pool;
        TargetMultiQuery* query;
    };

    template <class... T>
    static bool HasAny(Entity entity) {
        return (entity.Has<T>() || ...);
    }
    using Queries = std::vector<std::unique_ptr<TargetMultiQuery>>;
    static TargetMultiQuery* Take(Queries& pool, int32_t size);

    TargetingMatrix::TreeList Enemies(EnemyTargetingFlags flags) const;
    TargetingMatrix::TreeList ChainTrees(Side side) const;
    Target Nearest(TargetingMatrix::TreeList trees, Vector3 position);
    void Within(TargetingMatrix::TreeList trees, Vector3 position, float radius, std::vector<Entity>& targets,
                size_t limit);
    void KNearest(TargetingMatrix::TreeList trees, Vector3 position, int32_t k, std::vector<Target>& targets);
    /// The k nearest in range without any of the components, nearest first.
    template <class... T>
    void KNearestWithout(TargetingMatrix::TreeList trees, Vector3 position, float range, int32_t k,
                         std::vector<Target>& targets) {
        targets.clear();
        const QueryLease query(*this, Pool::AoE);
        query->KNearest(trees, position, k, true);
        for (const Target& target : query->foundEntities) {
            if (std::ssize(targets) == k) return;
            if (target.second <= range && !HasAny<T...>(target.first)) targets.push_back(target);
        }
    }

    const TargetingMatrix& matrix;
    Queries nearestQueries;
    Queries aoeQueries;
};

}  // namespace Tarnwick
