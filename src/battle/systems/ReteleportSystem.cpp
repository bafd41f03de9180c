/*
 * Works on one unit at a time: RunMethod spends the unit's grace while it is out of range of the
 * player and refills it otherwise, and once the grace is below zero it calls Reteleport. That asks
 * the navmesh locator for a place around the player, writes it to the placement, and then brings
 * the visual after it.
 */
#include "battle/systems/ReteleportSystem.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/world/NavMeshHelper.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"

namespace Tarnwick {

// The distance and the grace are copied here, so a later change to them in the configuration has
// no effect, whereas Enemies is read anew at each teleport.
ReteleportSystem::ReteleportSystem(IRunContext& context, IPlayerLookup& playerLookup, INavMeshLocator& navMeshLocator,
                                   IBattleConfiguration& battleConfiguration)
    : ACommonEntitySystem(context, {}, [&playerLookup] { return !playerLookup.Entity().Exists(); }),
      playerLookup(playerLookup),
      navMeshLocator(navMeshLocator),
      battleConfiguration(battleConfiguration),
      visuals(Manager().GetListFor<AVisualComponent>()),
      squaredPlayerDistance(battleConfiguration.MaxEnemyDistance * battleConfiguration.MaxEnemyDistance),
      gracePeriod(battleConfiguration.GracePeriodReteleport) {}

void ReteleportSystem::RunMethod(int32_t entityId, ReteleportComponent& reteleport, PlacementComponent& placement,
                                 HealthComponent&) {
    const Vector3 playerPosition = playerLookup.Position();
    // Both sides are squared, which spares a square root; a unit exactly at the limit still counts
    // as in range.
    if (Vector3::DistanceSquared(playerPosition, placement.position) > squaredPlayerDistance) {
        reteleport.GraceTime -= DeltaTime();
    } else {
        // Refilled in full, so only an unbroken stretch out of range counts: with a grace of 3 s,
        // 2 s away and one step back in range give the whole 3 s again.
        reteleport.GraceTime = gracePeriod;
    }
    // The grace stays spent until the unit is back in range, so a teleport does not renew it.
    if (reteleport.GraceTime < 0) Reteleport(entityId, placement, playerPosition);
}

void ReteleportSystem::Reteleport(int32_t entityId, PlacementComponent& placement, Vector3 playerPosition) {
    const IStageEnemiesDefinition& enemies = *battleConfiguration.Enemies;
    Vector3 position;
    // A failed search leaves the placement and the visual untouched.
    if (!navMeshLocator.TryGetEnemySpawnPosition(playerPosition, enemies.SpawnDistance, enemies.MinSpawnDistance, false,
                                                 position)) {
        return;
    }
    placement.position = position;
    const Ref<AVisualComponent>* visual = visuals.Find(entityId);
    // The placement has already moved by now, so a unit without a visual is teleported too and
    // only misses the effect.
    if (!visual || !*visual) return;
    (*visual)->MyTransform->SetPosition(position);
    (*visual)->TriggerSpawnEffect();
}

}  // namespace Tarnwick
