#include "battle/systems/MinionBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/UnitStrategies.h"
#include "battle/world/Targeting.h"

namespace Tarnwick {

// The excluded components are told by their lists in the call itself rather than by a filter of the walk, which would
// ask each list through a call of its own for every minion.
MinionBehaviourSystem::MinionBehaviourSystem(IRunContext& context, ITargeting& targeting,
                                             TargetingMatrix& targetingMatrix, IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context),
      targeting(targeting),
      targetingMatrix(targetingMatrix),
      playerLookup(playerLookup),
      placements(Manager().GetListFor<PlacementComponent>()),
      stuns(Manager().GetListFor<StunComponent>()),
      resurrections(Manager().GetListFor<ResurrectionComponent>()) {
    targetsInRange.reserve(EngagementZoneLimit);
}

void MinionBehaviourSystem::Run() {
    if (!playerLookup.Entity().Exists()) return;
    RefillEngagementZone();
    ACommonEntitySystem::Run();
}

void MinionBehaviourSystem::RunMethod(int32_t entityId, MinionBehaviourComponent& minion, PlacementComponent& placement,
                                      OwnerComponent& owner) {
    if (stuns.Contains(entityId) || resurrections.Contains(entityId)) return;
    if (minion.stats && minion.stats->MinionLogic) minion.stats->MinionLogic->Run(entityId, minion, placement, owner);
}

void MinionBehaviourSystem::RefillEngagementZone() {
    const Vector3 playerPosition = playerLookup.Position();
    targeting.GetEnemyEntitiesWithinRange(playerPosition, playerLookup.Stats()->EngagementRange, targetsInRange,
                                          EngagementZoneLimit, true, EnemyTargetingFlags::OnNavmesh);
    // The placements lie wherever their demons joined the list: all are asked for before the first is read.
    for (const Entity enemy : targetsInRange) {
        if (const PlacementComponent* placement = placements.Find(enemy.id)) __builtin_prefetch(placement);
    }
    int32_t count = 0;
    for (const Entity enemy : targetsInRange) {
        targetingMatrix.onNavmeshEnemyInRangePositions[count] = placements[enemy].position;
        targetingMatrix.onNavmeshEnemyInRangeEntities[count] = enemy;
        ++count;
    }
    KDTree& zone = targetingMatrix.OnNavmeshEnemyInRangeKdTree();
    zone.SetCount(count);
    zone.Rebuild();
    targetingMatrix.onNavmeshEnemyInRangeCount = count;
}

}  // namespace Tarnwick
