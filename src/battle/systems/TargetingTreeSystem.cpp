/*
 * Copies the positions and entities of the possible targets into the parallel arrays of the
 * targeting matrix and rebuilds the trees over them where needed. Run takes the groups in turn: it
 * resets the count and the moved flag, walks the units through a Track method, which checks the
 * room and calls Append, and then warns, rebuilds and publishes the count. A group has to be
 * filled completely before its Rebuild, since the count and the flag are only final then. Drops
 * are refilled only when the matrix says that they changed.
 */
#include "battle/systems/TargetingTreeSystem.h"

#include <array>
#include <bit>
#include <utility>

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Tarnwick {

TargetingTreeSystem::TargetingTreeSystem(IRunContext& context, TargetingMatrix& targetingMatrix,
                                         IPlayerLookup& playerLookup, IBattleConfiguration& battleConfiguration)
    : AEntitySystem(context),
      targetingMatrix(targetingMatrix),
      playerLookup(playerLookup),
      battleConfiguration(battleConfiguration),
      sides(Manager().GetListFor<SideComponent>()),
      enemies(Manager()),
      minions(Manager()),
      drops(Manager()),
      destructibles(Manager()) {}

void TargetingTreeSystem::Run() {
    const Entity player = playerLookup.Entity();
    // A hero that is gone has no place to read either.
    if (!player.Exists()) return;

    onNavmeshEnemiesCount = 0;
    offNavmeshEnemiesCount = 0;
    onNavmeshEnemiesMoved = false;
    offNavmeshEnemiesMoved = false;
    enemies.Run([this](int32_t entityId, PlacementComponent& placement, EnemyBehaviourComponent& enemy,
                       HealthComponent&) { TrackEnemies(entityId, placement, enemy); });
    // Walked after the enemies and into the same arrays, so when room runs short the destructibles
    // are the ones left out. The tree of the on-mesh group must wait for both walks.
    destructibles.Run([this](int32_t entityId, PlacementComponent& placement, DestructibleBehaviourComponent&,
                             HealthComponent&) { TrackEnemyDummies(entityId, placement); });
    Warn(onNavmeshOverflow, "Too many on navmesh enemies", TargetingMatrix::ENEMY_CAPACITY);
    Warn(offNavmeshOverflow, "Too many off navmesh enemies", TargetingMatrix::ENEMY_CAPACITY);
    Rebuild(targetingMatrix.OnNavmeshEnemyKdTree(), onNavmeshEnemiesCount, onNavmeshEnemiesMoved);
    Rebuild(targetingMatrix.OffNavmeshEnemyKdTree(), offNavmeshEnemiesCount, offNavmeshEnemiesMoved);
    targetingMatrix.onNavmeshEnemyCount = onNavmeshEnemiesCount;
    targetingMatrix.offNavmeshEnemyCount = offNavmeshEnemiesCount;

    minionsCount = 0;
    minionsMoved = false;
    // Added before the walk and without a check for room, so the hero takes slot 0 and the minions
    // start at slot 1.
    Append(targetingMatrix.minionPositions, targetingMatrix.minionEntities, minionsCount, player,
           playerLookup.Position(), minionsMoved);
    minions.Run([this](int32_t entityId, PlacementComponent& placement, MinionBehaviourComponent& minion,
                       HealthComponent&) { TrackFriends(entityId, placement, minion); });
    Warn(minionOverflow, "Too many minions", TargetingMatrix::MINION_CAPACITY);
    Rebuild(targetingMatrix.MinionKdTree(), minionsCount, minionsMoved);
    targetingMatrix.minionCount = minionsCount;

    // Whatever adds, removes or moves a drop must set this flag, or the tree keeps the old state.
    // It is cleared only after a refill, so a change that comes while there is no hero is still
    // picked up later.
    if (!targetingMatrix.IsChangeInCollectables) return;
    dropsCount = 0;
    dropsMoved = false;
    drops.Run([this](int32_t entityId, PlacementComponent& placement, LyingDropComponent&) {
        TrackDrops(entityId, placement);
    });
    Warn(dropOverflow, "Too many drops", TargetingMatrix::DROPS_CAPACITY);
    Rebuild(targetingMatrix.DropKdTree(), dropsCount, dropsMoved);
    targetingMatrix.IsChangeInCollectables = false;
    targetingMatrix.collectableCount = dropsCount;
}

// Writes by index and does not grow the vectors, so both must already be sized to the group's
// capacity. A new entity at an unchanged position does not set the flag: the entity is replaced in
// its slot, and the tree depends on positions alone.
void TargetingTreeSystem::Append(std::vector<Vector3>& positions, std::vector<Entity>& entities, int32_t& count,
                                 Entity entity, Vector3 position, bool& moved) {
    // By their bits, so that a tree kept is the very one that a rebuild would make.
    const Vector3 before = positions[count];
    // Comparing floats by value would take 0 and -0 for the same and would see a NaN as changed
    // every frame; comparing bits does neither. The result is or-ed in, so a later slot that
    // stayed the same cannot clear an earlier change.
    moved |= std::bit_cast<std::array<uint32_t, 3>>(before) != std::bit_cast<std::array<uint32_t, 3>>(position);
    positions[count] = position;
    entities[count] = entity;
    ++count;
}

void TargetingTreeSystem::Warn(Overflow& overflow, std::string_view text, int32_t capacity) {
    const int32_t leftOut = std::exchange(overflow.leftOut, 0);
    // The order of the two tests matters: the exchange runs only when something was left out, so a
    // frame with room to spare does not use up the battle's one warning.
    if (leftOut == 0 || std::exchange(overflow.warned, true)) return;
    Log::Warning(Format("{0} to track: {1} left out past the room of {2}, stage {3} (warned once a battle)", text,
                        leftOut, capacity, battleConfiguration.StageNameInternal));
}

void TargetingTreeSystem::Rebuild(KDTree& tree, int32_t count, bool moved) {
    // The count has to be compared too. When the unit in the last slot goes, no remaining slot
    // changes, yet 5 tracked before and 4 now call for a rebuild. When one in the middle goes,
    // those after it move down a slot, which sets the flag as soon as a position differs.
    if (!moved && count == tree.Count()) return;
    tree.SetCount(count);
    tree.Rebuild();
}

void TargetingTreeSystem::TrackEnemies(int32_t entityId, const PlacementComponent& placement,
                                       const EnemyBehaviourComponent& enemy) {
    // A reference to the chosen group's counter, so that Append raises the member itself.
    int32_t& count = enemy.isOnNavmesh ? onNavmeshEnemiesCount : offNavmeshEnemiesCount;
    if (count >= TargetingMatrix::ENEMY_CAPACITY) {
        ++(enemy.isOnNavmesh ? onNavmeshOverflow : offNavmeshOverflow).leftOut;
        return;
    }
    if (enemy.isOnNavmesh) {
        Append(targetingMatrix.onNavmeshEnemyPositions, targetingMatrix.onNavmeshEnemyEntities, count,
               GetEntity(entityId), placement.position, onNavmeshEnemiesMoved);
    } else {
        Append(targetingMatrix.offNavmeshEnemyPositions, targetingMatrix.offNavmeshEnemyEntities, count,
               GetEntity(entityId), placement.position, offNavmeshEnemiesMoved);
    }
}

void TargetingTreeSystem::TrackEnemyDummies(int32_t entityId, const PlacementComponent& placement) {
    if (onNavmeshEnemiesCount >= TargetingMatrix::ENEMY_CAPACITY) {
        ++onNavmeshOverflow.leftOut;
        return;
    }
    const SideComponent* side = sides.Find(entityId);
    // A destructible with no side component is passed over like one of another side.
    if (!side || side->side != EnemySide) return;
    Append(targetingMatrix.onNavmeshEnemyPositions, targetingMatrix.onNavmeshEnemyEntities, onNavmeshEnemiesCount,
           GetEntity(entityId), placement.position, onNavmeshEnemiesMoved);
}

void TargetingTreeSystem::TrackFriends(int32_t entityId, const PlacementComponent& placement,
                                       const MinionBehaviourComponent& minion) {
    if (minionsCount >= TargetingMatrix::MINION_CAPACITY) {
        ++minionOverflow.leftOut;
        return;
    }
    if (minion.stats->CantBeTargeted) return;
    Append(targetingMatrix.minionPositions, targetingMatrix.minionEntities, minionsCount, GetEntity(entityId),
           placement.position, minionsMoved);
}

void TargetingTreeSystem::TrackDrops(int32_t entityId, const PlacementComponent& placement) {
    // Runs only in a refill, so drops past the room are counted in those frames alone. Which ones
    // stay out depends on the order of the walk, not on their distance from the hero.
    if (dropsCount >= TargetingMatrix::DROPS_CAPACITY) {
        ++dropOverflow.leftOut;
        return;
    }
    Append(targetingMatrix.dropPositions, targetingMatrix.dropEntities, dropsCount, GetEntity(entityId),
           placement.position, dropsMoved);
}

}  // namespace Tarnwick
