// Every search for a target. The trees are refilled at the start of each frame, so a search sees where things stood
// then. A `range` and every distance that comes back are SQUARED; a `radius` is not.
#pragma once

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "battle/world/Fwd.h"
#include "battle/world/kd_tree/KDTree.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick {

/// Entities of one kind, with a tree over their positions.
class TargetGroup {
public:
    TargetGroup(size_t capacity, int32_t leafSize);

    // To refill: Clear, Add each, Rebuild.
    void Clear();
    bool IsFull() const { return entities.size() >= capacity; }
    void Add(Entity entity, Vector3 position);
    void Rebuild() { tree.Rebuild(positions); }

    const KDTree& Tree() const { return tree; }
    /// By the index that the tree gives.
    const std::vector<Entity>& Entities() const { return entities; }

private:
    size_t capacity;
    std::vector<Vector3> positions;
    std::vector<Entity> entities;
    KDTree tree;
};

class TargetingMatrix final : public virtual IECSService {
public:
    static constexpr size_t ENEMY_CAPACITY = 500;
    static constexpr size_t MINION_CAPACITY = 90;
    static constexpr size_t DROPS_CAPACITY = 500;
    static constexpr size_t EngagementZoneCapacity = 100;

    /// The groups that a search walks, in order.
    using TreeList = std::span<const TargetGroup* const>;

    TargetingMatrix() = default;
    TargetingMatrix(const TargetingMatrix&) = delete;

    TargetGroup OnNavmeshEnemies{ENEMY_CAPACITY, 8};  // With the enemies' destructibles.
    TargetGroup OffNavmeshEnemies{ENEMY_CAPACITY, 8};
    TargetGroup EnemiesInRange{EngagementZoneCapacity, 4};  // As of the minions' last step.
    TargetGroup Minions{MINION_CAPACITY, 1};                // The hero first.
    TargetGroup Drops{DROPS_CAPACITY, 4};

    /// Set it after adding or taking lying drops: their tree is rebuilt only then.
    bool IsChangeInCollectables = true;

    TreeList OnNavmeshEnemiesTreesData() const { return TreeList(allEnemies).first(1); }
    /// Those on the mesh first, so that they win a tie.
    TreeList AllEnemiesTreesData() const { return allEnemies; }
    TreeList OnNavmeshInRangeEnemiesTreesData() const { return enemiesInRange; }
    TreeList MinionTreesData() const { return minions; }
    TreeList DropTreesData() const { return drops; }

private:
    const std::array<const TargetGroup*, 2> allEnemies{&OnNavmeshEnemies, &OffNavmeshEnemies};
    const std::array<const TargetGroup*, 1> enemiesInRange{&EnemiesInRange};
    const std::array<const TargetGroup*, 1> minions{&Minions};
    const std::array<const TargetGroup*, 1> drops{&Drops};
};

enum class EnemyTargetingFlags { Any, OnNavmesh };

/// An entity and its squared distance.
using Target = std::pair<Entity, float>;

class Targeting final : public virtual IECSService {
public:
    /// What a search for the nearest gives when there is none.
    static constexpr Target NoTarget{Entity::None, std::numeric_limits<float>::max()};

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
        GetKNearestEnemies(position, range, k, targets, EnemyTargetingFlags::OnNavmesh);
        std::erase_if(targets, [](const Target& target) { return HasAny<T>(target.first); });
    }
    template <class T1, class T2>
    void GetKNearestEnemiesWithoutComponent(Vector3 position, float range, int32_t k, std::vector<Target>& targets,
                                            EnemyTargetingFlags flags = EnemyTargetingFlags::Any) {
        GetKNearestEnemies(position, range, k, targets, flags);
        std::erase_if(targets, [](const Target& target) { return HasAny<T1, T2>(target.first); });
    }

    // For chains. They see the ten nearest of a side, as a rule the farthest of them first.
    template <class T>
    Entity GetNearestTargetWithoutComponent(Vector3 position, float range, Side side) {
        for (const auto& [entity, distance] : ChainCandidates(position, side)) {
            if (distance <= range && !HasAny<T>(entity)) return entity;
        }
        return Entity::None;
    }
    template <class... T>
    void GetNearestTargetsWithoutComponent(Vector3 position, float range, std::vector<Entity>& targets,
                                           int32_t capacity, Side side) {
        targets.clear();
        for (const auto& [entity, distance] : ChainCandidates(position, side)) {
            if (std::ssize(targets) < capacity && distance <= range && !HasAny<T...>(entity)) targets.push_back(entity);
        }
    }

private:
    using Groups = TargetingMatrix::TreeList;

    template <class... T>
    static bool HasAny(Entity entity) {
        return (entity.Has<T>() || ...);
    }

    Groups Enemies(EnemyTargetingFlags flags) const;
    Target Nearest(Groups groups, Vector3 position);
    void Within(Groups groups, Vector3 position, float radius, std::vector<Entity>& targets, size_t limit);
    void KNearest(Groups groups, Vector3 position, int32_t k, std::vector<Target>& targets);
    const std::vector<Target>& ChainCandidates(Vector3 position, Side side);

    const TargetingMatrix& matrix;
    // No search calls out, so one set of buffers serves all.
    KDQuery query;
    std::vector<Target> candidates;
};

}  // namespace Tarnwick
