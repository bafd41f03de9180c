/*
 * An attack counts its strike timings down, and each strike becomes a projectile, a direct hit, or
 * only sound and effects when physics does the hitting. Projectiles are then watched until their
 * hits or their time run out, and may leave an explosion behind. Boomerangs and beams run on state
 * in their own components: a boomerang on a speed factor that falls, waits and rises again, a beam
 * on the time of its next tick. Most steps measure time with the frame or the battle clock, but
 * the boomerang's speed factor and the turning of its visual change by a fixed amount a frame.
 */
#include "battle/systems/AttackSystems.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/HitResolver.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleServices.h"
#include "battle/model/UnitReactions.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/visuals/AnimationCurves.h"
#include "battle/visuals/UnitVisuals.h"
#include "framework/logging/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

void StopLaserAim(Entity unit) {
    if (auto* fighter = VisualOf<AFighterVisual>(unit)) fighter->AimLaser(false);
}

}  // namespace

// Attacks.

void AttackingSystem::RunMethod(int32_t entityId, AttackComponent& attack, HealthComponent&, TargetComponent& target) {
    const Entity attacker = GetEntity(entityId);
    const size_t strikes = attack.attackTimings.size();
    for (size_t index = 0; index < strikes; ++index) {
        float& timing = attack.attackTimings[index];
        // A timing is a countdown, and one at zero or below has been spent. With frames of 0.25, a
        // timing of 0.5 goes to 0.25 and then to 0, where it strikes. One that starts at zero
        // never strikes.
        if (timing <= 0) continue;
        timing -= DeltaTime();
        if (timing > 0) continue;
        // The last entry of the list ends the aim, whatever its time, so the timings are expected
        // in rising order.
        if (index + 1 == strikes) {
            StopLaserAim(attacker);
            animationQueue.QueueChange(attacker, AnimationStates::SHOOT_END);
        }
        // A strike may change the attacker's components, so it works on copies, kept to spare the allocations.
        strikeAttack = attack;
        strikeTarget = target;
        TriggerAttack(attacker, strikeAttack, strikeTarget);
        // The strike may have cost the attacker its attack, and then the references passed to this
        // run must not be used again.
        if (!attacker.Has<AttackComponent>()) return;
    }

    // Counted after the strikes, so a strike due in the last frame still lands.
    attack.attackDuration -= DeltaTime();
    if (attack.attackDuration > 0) return;
    attacker.LateRemove<AttackComponent>();
    attacker.LateRemove<TargetComponent>();
    attacker.TryRemove<DamagingComponent>();
    StopLaserAim(attacker);
}

void AttackingSystem::TriggerAttack(Entity attacker, const AttackComponent& attack, const TargetComponent& target) {
    // A refusal by the reactions cancels the whole strike, its sound and effect included.
    if (!UnitReactions::Raise(ReactionEvent::OnAttack, attacker)) return;

    auto* visual = VisualOf(attacker);
    if (const auto& projectile = attack.projectileStats; projectile && projectile->Generator) {
        const auto* placement = attacker.TryGet<PlacementComponent>();
        // Without targeting the shot follows the way the attacker faces. An attacker that has no
        // placement falls back to the aimed shot.
        if (attack.disableProjectileTargeting && placement) {
            projectile->Generator->Trigger(attacker, projectile, placement->orientation);
        } else {
            projectile->Generator->Trigger(attacker, projectile, attack, target);
        }
    } else if (!attack.attackByPhysics) {
        // The target may have been deleted since the attack began. Its handle then no longer
        // exists, so a new entity in the same slot is not hit.
        if (!target.targetEntity.Exists()) {
            return Log::Debug("Attacking replaced entity. Versioning entities saves the day");
        }
        static const DamagingComponent none;
        const auto* damaging = attacker.TryGet<DamagingComponent>();
        hitResolver.Hit(attacker, target.targetEntity, damaging ? *damaging : none);
    }
    if (visual) {
        visual->PlaySound();
        visual->PlaySfx("Attack");
    }
}

// Projectiles.

void ProjectileSystem::RunMethod(int32_t entityId, ProjectileComponent& projectile) {
    const Entity entity = GetEntity(entityId);
    // Only a count of exactly zero ends the projectile, so a negative one leaves the end to the
    // clock.
    if (projectile.hitsLeft != 0 && projectile.expirationTime >= TotalTime()) {
        if (projectile.stats->Growing) AnimateProjectile(entity, projectile);
        return;
    }
    if (projectile.aoeOnDeath && projectile.stats->AoeStats) {
        const auto& area = projectile.stats->AoeStats;
        // Triggered while the projectile still exists, since it is both the source and the place
        // of the explosion.
        aoeSelector.Select(area->GeneratorName).Trigger(entity, area, PositionOf(entity));
    }
    entity.MarkForDeletion();
}

void ProjectileSystem::AnimateProjectile(Entity entity, const ProjectileComponent& projectile) const {
    auto* visual = VisualOf(entity);
    if (!visual) return;
    const ProjectileStats& stats = *projectile.stats;
    const float lifetime = (stats.LifeTime - (projectile.expirationTime - TotalTime())) / stats.LifeTime;
    Transform& transform = *visual->GetTransform();

    const auto curves = visual->GetSceneObject()->GetComponent<ProjectileAnimationCurves>();
    if (!curves) {
        // The scale itself, not an addition to 1 as with areas: a grow amount of 2 gives 1 at half
        // of the life and nothing at its start.
        transform.SetLocalScale(Vector3::One * (stats.GrowAmount * Math::Clamp01(lifetime)));
        return;
    }
    const float size = curves->SizeOverLifetime.Evaluate(lifetime);
    if (auto* movement = entity.TryGet<MovementComponent>()) {
        // With a fixed direction the angle is measured from it. Without one it is measured from
        // the present velocity, so each frame turns further from the last.
        const Vector3 heading =
            Vector3::Approximately(curves->LastDirection, Vector3::Zero) ? movement->velocity : curves->LastDirection;
        // Normalized, so the speed comes from the curve and the stats alone and does not build up
        // from frame to frame.
        const Vector3 velocity = heading.Normalized() * (curves->SpeedOverLifetime.Evaluate(lifetime) * stats.Speed);
        movement->velocity = Turned(velocity, curves->AngleOverLifetime.Evaluate(lifetime));
    }
    const float opacity = curves->OpacityOverLifetime.Evaluate(lifetime);
    for (const auto& renderer : curves->MaterialsToChange) {
        if (!renderer) {
            Log::Error("A renderer to fade is missing on the projectile " + stats.PrefabAssetKey);
            continue;
        }
        renderer->Tint.a = opacity;
    }
    transform.SetLocalScale(Vector3::One * (stats.GrowAmount * size));
}

// Boomerangs.

void BoomerangSystem::RunMethod(int32_t, BoomerangComponent& boomerang, PlacementComponent& placement,
                                Ref<AVisualComponent>& visual) {
    if (boomerang.boomerangCoefficient == 0) {
        // A coefficient of zero means plain straight flight.
        placement.position += boomerang.velocity * (boomerang.movementCoefficient * DeltaTime());
    } else {
        Boomerang(boomerang, placement);
    }
    if (!visual) return;
    Transform& transform = *visual->GetTransform();
    transform.SetPosition(placement.position);
    if (placement.orientation.LengthSquared() > 0) {
        // A share of the remaining angle each frame: at 0.5, a turn of 90 degrees leaves 45, then
        // 22.5.
        const float turning = visual->SlowTurning ? 0.05f : 0.5f;
        transform.SetRotation(
            Quaternion::Slerp(transform.GetRotation(), Quaternion::LookRotation(placement.orientation), turning));
    }
}

void BoomerangSystem::Boomerang(BoomerangComponent& boomerang, PlacementComponent& placement) const {
    const auto move = [&] {
        placement.position +=
            boomerang.boomerangVelocity * (boomerang.movementCoefficient * DeltaTime() * boomerang.boomerangStep *
                                           boomerang.boomerangVelocityMagnitude);
    };
    const auto aimHome = [&] {
        boomerang.boomerangVelocity = DirectionTo(placement.position, playerLookup.Position());
    };

    // The way out. The coefficient must be negative, or the step would never fall to zero. With
    // -0.25, a step of 1 goes to 0.75, 0.5, 0.25 and 0, and the flight slows with it.
    if (!boomerang.boomerangTargetingPlayer) {
        boomerang.boomerangStep += boomerang.boomerangCoefficient;
        if (boomerang.boomerangStep <= 0) boomerang.boomerangStep = 0;
        move();
        if (boomerang.boomerangStep == 0) {
            boomerang.boomerangTargetingPlayer = true;
            // The pause is counted in steps, not seconds: a delay of 0.5 with a coefficient of
            // -0.25 gives -0.5, which takes two frames to climb to zero.
            boomerang.boomerangStep = -boomerang.boomerangDelay;
        }
        return;
    }
    if (boomerang.boomerangStep < 1) {
        boomerang.boomerangStep -= boomerang.boomerangCoefficient;
        if (boomerang.boomerangStep <= 0) return;
        // Held at 1 for this frame; the next one goes on to the faster last stretch.
        if (boomerang.boomerangStep > 1) boomerang.boomerangStep = 1;
        // Aimed anew each frame, because the hero may move.
        aimHome();
        move();
        return;
    }
    // The distance that this frame covers at the present step: 0.02 seconds, a step of 2 and a
    // magnitude of 10 make 0.4.
    const float reach =
        boomerang.movementCoefficient * DeltaTime() * boomerang.boomerangStep * boomerang.boomerangVelocityMagnitude;
    const Vector3 home = playerLookup.Position();
    if (Vector3::DistanceSquared(placement.position, home) <= reach * reach) {
        // Placed exactly on the hero, for another move could carry it past and make it swing back
        // and forth.
        placement.position = home;
        return;
    }
    boomerang.boomerangStep -= boomerang.boomerangCoefficient * FINAL_STEPS_MULTIPLIER;
    aimHome();
    move();
}

// Beams.

void LaserSystem::RunMethod(int32_t entityId, LaserComponent& laser, TargetComponent& target) {
    const Entity beam = GetEntity(entityId);
    if (!laser.AttackStats || !CanContinueAttackingTarget(beam, target.targetEntity, *laser.AttackStats)) {
        beam.MarkForDeletion();
        return;
    }
    if (laser.NextDamageTime >= TotalTime()) return;

    const auto& timings = laser.AttackStats->AttackTimings;
    float interval = DEFAULT_TICK;
    if (timings.empty()) {
        Log::Error(fmt::format("No attack timing in attack stats for laser, using default value {0}", DEFAULT_TICK));
    } else {
        interval = timings.front();
    }
    // Counted from now and not from the missed tick, so a long frame brings one hit and no
    // catching up. Only the first timing matters to a beam.
    laser.NextDamageTime = TotalTime() + interval;
    const auto* damaging = beam.TryGet<DamagingComponent>();
    static const DamagingComponent none;
    hitResolver.Hit(beam, target.targetEntity, damaging ? *damaging : none);
}

// Owner and target must both exist, have a placement and not be dying. The range is measured from
// the owner, not from the beam.
bool LaserSystem::CanContinueAttackingTarget(Entity beam, Entity target, const IAttackStats& stats) {
    const auto* owner = beam.TryGet<OwnerComponent>();
    if (!owner || !target.Exists() || !owner->owner.Exists()) return false;
    if (target.Has<DyingComponent>() || !target.Has<PlacementComponent>()) return false;
    const auto* ownerPlacement = owner->owner.TryGet<PlacementComponent>();
    if (!ownerPlacement) return false;
    const float distance = Vector3::DistanceSquared(ownerPlacement->position, PositionOf(target));
    // The factor applies to squares, so the beam holds up to 1.1 times the range: for a range of
    // 10, 100 * 1.21 = 121, a distance of 11.
    if (!(distance < stats.AttackRangeSqr * 1.21f)) return false;
    return !owner->owner.Has<DyingComponent>();
}

}  // namespace Tarnwick
