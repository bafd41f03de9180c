#include "battle/systems/TargetingTreeSystem.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"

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

    targetingMatrix.OnNavmeshEnemies.Clear();
    targetingMatrix.OffNavmeshEnemies.Clear();
    enemies.Run([this](int32_t entityId, PlacementComponent& placement, EnemyBehaviourComponent& enemy,
                       HealthComponent&) { TrackEnemies(entityId, placement, enemy); });
    destructibles.Run([this](int32_t entityId, PlacementComponent& placement, DestructibleBehaviourComponent&,
                             HealthComponent&) { TrackEnemyDummies(entityId, placement); });
    targetingMatrix.OnNavmeshEnemies.Rebuild();
    targetingMatrix.OffNavmeshEnemies.Rebuild();

    targetingMatrix.Minions.Clear();
    targetingMatrix.Minions.Add(player, playerLookup.Position());
    minions.Run([this](int32_t entityId, PlacementComponent& placement, MinionBehaviourComponent& minion,
                       HealthComponent&) { TrackFriends(entityId, placement, minion); });
    targetingMatrix.Minions.Rebuild();

    if (!targetingMatrix.IsChangeInCollectables) return;
    targetingMatrix.Drops.Clear();
    drops.Run([this](int32_t entityId, PlacementComponent& placement, LyingDropComponent&) {
        TrackDrops(entityId, placement);
    });
    targetingMatrix.Drops.Rebuild();
    targetingMatrix.IsChangeInCollectables = false;
}

void TargetingTreeSystem::TrackEnemies(int32_t entityId, const PlacementComponent& placement,
                                       const EnemyBehaviourComponent& enemy) {
    TargetGroup& group = enemy.isOnNavmesh ? targetingMatrix.OnNavmeshEnemies : targetingMatrix.OffNavmeshEnemies;
    if (group.IsFull()) {
        const char* text = enemy.isOnNavmesh ? "Too many on navmesh enemies to track: stage "
                                             : "Too many off navmesh enemies to track: stage ";
        Log::Warning(text + battleConfiguration.StageNameInternal);
        return;
    }
    group.Add(GetEntity(entityId), placement.position);
}

void TargetingTreeSystem::TrackEnemyDummies(int32_t entityId, const PlacementComponent& placement) {
    TargetGroup& group = targetingMatrix.OnNavmeshEnemies;
    if (group.IsFull()) {
        Log::Warning("Too many enemies to track");
        return;
    }
    const SideComponent* side = sides.Find(entityId);
    if (side && side->side == EnemySide) group.Add(GetEntity(entityId), placement.position);
}

void TargetingTreeSystem::TrackFriends(int32_t entityId, const PlacementComponent& placement,
                                       const MinionBehaviourComponent& minion) {
    TargetGroup& group = targetingMatrix.Minions;
    if (group.IsFull()) {
        Log::Warning("Too many minions to track");
        return;
    }
    if (minion.stats->CantBeTargeted) return;
    group.Add(GetEntity(entityId), placement.position);
}

void TargetingTreeSystem::TrackDrops(int32_t entityId, const PlacementComponent& placement) {
    TargetGroup& group = targetingMatrix.Drops;
    if (group.IsFull()) {
        Log::Warning("Too many drops");
        return;
    }
    group.Add(GetEntity(entityId), placement.position);
}

}  // namespace Tarnwick
