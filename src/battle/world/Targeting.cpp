#include "battle/world/Targeting.h"

#include <algorithm>

namespace Tarnwick {

namespace {

constexpr int32_t ChainCandidateCount = 10;

/// Stable, and unlike std::stable_sort it allocates nothing. The lists are short.
void SortByDistance(std::vector<Target>& targets) {
    for (auto next = targets.begin(); next != targets.end(); ++next) {
        std::rotate(std::ranges::upper_bound(targets.begin(), next, next->second, {}, &Target::second), next, next + 1);
    }
}

}  // namespace

TargetGroup::TargetGroup(size_t capacity, int32_t leafSize) : capacity(capacity), tree(leafSize) {
    positions.reserve(capacity);
    entities.reserve(capacity);
}

void TargetGroup::Clear() {
    positions.clear();
    entities.clear();
}

void TargetGroup::Add(Entity entity, Vector3 position) {
    positions.push_back(position);
    entities.push_back(entity);
}

Targeting::Targeting(TargetingMatrix& matrix) : matrix(matrix) {}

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
    KNearest(Enemies(EnemyTargetingFlags::OnNavmesh), position, k, targets);
}

void Targeting::GetKNearestEnemiesInEngagementZone(Vector3 position, int32_t k, std::vector<Target>& targets) {
    KNearest(matrix.OnNavmeshInRangeEnemiesTreesData(), position, k, targets);
}

void Targeting::GetKNearestEnemies(Vector3 position, float range, int32_t k, std::vector<Target>& targets,
                                   EnemyTargetingFlags flags) {
    KNearest(Enemies(flags), position, k, targets);
    std::erase_if(targets, [range](const Target& target) { return target.second > range; });
    SortByDistance(targets);
}

Targeting::Groups Targeting::Enemies(EnemyTargetingFlags flags) const {
    return flags == EnemyTargetingFlags::OnNavmesh ? matrix.OnNavmeshEnemiesTreesData() : matrix.AllEnemiesTreesData();
}

const std::vector<Target>& Targeting::ChainCandidates(Vector3 position, Side side) {
    KNearest(side == Side::Enemy ? matrix.AllEnemiesTreesData() : matrix.MinionTreesData(), position,
             ChainCandidateCount, candidates);
    return candidates;
}

// A tree can outlast an entity, so each of the three leaves out what has been deleted since.

Target Targeting::Nearest(Groups groups, Vector3 position) {
    Target best = NoTarget;
    for (const TargetGroup* group : groups) {
        const auto hit = query.ClosestPoint(group->Tree(), position);
        if (!hit || hit->DistanceSquared >= best.second) continue;
        const Entity entity = group->Entities()[hit->Index];
        if (entity.Exists()) best = {entity, hit->DistanceSquared};
    }
    return best;
}

void Targeting::Within(Groups groups, Vector3 position, float radius, std::vector<Entity>& targets, size_t limit) {
    const size_t before = targets.size();
    for (const TargetGroup* group : groups) {
        for (const KDHit& hit : query.Radius(group->Tree(), position, radius)) {
            if (targets.size() - before == limit) return;
            const Entity entity = group->Entities()[hit.Index];
            if (entity.Exists()) targets.push_back(entity);
        }
    }
}

void Targeting::KNearest(Groups groups, Vector3 position, int32_t k, std::vector<Target>& targets) {
    targets.clear();
    for (const TargetGroup* group : groups) {
        for (const KDHit& hit : query.KNearest(group->Tree(), position, k)) {
            const Entity entity = group->Entities()[hit.Index];
            if (entity.Exists()) targets.emplace_back(entity, hit.DistanceSquared);
        }
        if (k > 0 && std::ssize(targets) > k) {
            SortByDistance(targets);
            targets.resize(k);
        }
    }
}

}  // namespace Tarnwick
