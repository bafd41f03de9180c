/*
 * Counts down two lists of timers kept in the component, one for falling shells and one for
 * explosions, with the same index meaning the same strike. When a shell timer runs out, the
 * strike's point is chosen and stored in the component's targets; when the attack timer of that
 * index runs out, the explosion is set off at the stored point. The shell is only a visual and may
 * appear later, so the blow never waits for it.
 */
#include "battle/systems/BombardmentSystem.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/core/CommonLocator.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

using namespace UnitTools;

BombardmentSystem::BombardmentSystem(IRunContext& context, INavMeshLocator& navMesh, IAoeGeneratorSelector& aoeSelector,
                                     IGamePoolManager& poolManager)
    : ACommonEntitySystem(context),
      navMesh(navMesh),
      aoeSelector(aoeSelector),
      poolManager(poolManager),
      random(CommonLocator::Get<IRandom>()) {}

// A timer fires on the pass that takes it from above zero to zero or below, and is skipped from
// then on. With 0.05 left and passes of 0.02 it goes 0.03, 0.01, -0.01 and fires on the third. One
// that starts at zero never fires.
void BombardmentSystem::RunMethod(int32_t entityId, BombardmentComponent& bombardment) {
    const Entity entity = GetEntity(entityId);
    for (size_t index = 0; index < bombardment.projectileTimings.size(); ++index) {
        float& timing = bombardment.projectileTimings[index];
        if (timing <= 0) continue;
        timing -= DeltaTime();
        if (timing <= 0) TriggerVisual(entity, bombardment, index);
    }
    // Runs after the shell loop, so a strike whose two timers end in the same pass already has its
    // point.
    for (size_t index = 0; index < bombardment.attackTimings.size(); ++index) {
        float& timing = bombardment.attackTimings[index];
        if (timing <= 0) continue;
        timing -= DeltaTime();
        if (timing <= 0) TriggerAttack(entity, bombardment, index);
    }
    // Counted last, so strikes due in the final pass still go off. Timers still above zero at that
    // moment are dropped with the component.
    bombardment.duration -= DeltaTime();
    if (bombardment.duration > 0) return;
    entity.LateRemove<BombardmentComponent>();
    if (bombardment.destroyEntity) entity.MarkForDeletion();
}

void BombardmentSystem::TriggerVisual(Entity entity, BombardmentComponent& bombardment, size_t index) {
    const Vector3 start = PositionOf(entity);
    Vector3 centre = start;
    if (const auto* target = entity.TryGet<TargetComponent>()) {
        if (const auto position = TryGetPosition(target->targetEntity)) centre = *position;
    }
    // The share picks a distance between the two ranges: 2 to 6 with a share of 0.25 gives 3.
    // Without a random source it is the minimum range.
    const double share = random ? random->NextDouble() : 0;
    const float distance =
        bombardment.minRange + (bombardment.maxRange - bombardment.minRange) * static_cast<float>(share);
    Vector3 point;
    if (!navMesh.TryGetEnemySpawnPosition(centre, distance, 0, false, point)) point = centre;
    // The strike reads the point from there.
    if (index < bombardment.targets.size()) bombardment.targets[index] = point;

    // The point is stored by now, so a strike with no shell to show still lands.
    if (!bombardment.bulletAddressable || bombardment.bulletAddressable->empty()) return;
    const Vector3 heading = point - centre;
    // A point equal to the centre gives no direction to look along, hence the identity rotation.
    const Quaternion rotation =
        heading.LengthSquared() > 0 ? Quaternion::LookRotation(heading, Vector3::Up) : Quaternion::Identity;
    // The key is read before anything waits, so that a loaded shell spawns without a copy of the component or key.
    FlyWhenSpawned(poolManager.SpawnAsync<CurveMovementVisual>(*bombardment.bulletAddressable, centre, rotation), start,
                   point, bombardment.telegraphStartDuration);
}

Task<> BombardmentSystem::FlyWhenSpawned(Task<Ref<CurveMovementVisual>> spawning, Vector3 from, Vector3 to,
                                         float seconds) {
    const auto shell = co_await spawning;
    if (shell) shell->Setup(from, to, seconds);
}

void BombardmentSystem::TriggerAttack(Entity entity, const BombardmentComponent& bombardment, size_t index) {
    if (!bombardment.stats || index >= bombardment.targets.size()) return;
    aoeSelector.Select(bombardment.stats->GeneratorName).Trigger(entity, bombardment.stats, bombardment.targets[index]);
    if (auto* visual = VisualOf(entity)) visual->PlaySfx("Attack");
}

}  // namespace Tarnwick
