/*
 * An area entity passes through delay, display, strikes and expiry on the battle clock, with its
 * progress kept in its component and its numbers read from its stats. Growth writes the range
 * multiplier that the strike then reads, so the reach of a hit follows the size on show. The other
 * two systems pick a generator by the name in the stats and trigger it: one repeatedly for a unit
 * with health, the other once for a queued request.
 */
#include "battle/systems/AreaSystems.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/HitResolver.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/AnimationCurves.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/AttackVisuals.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

using namespace UnitTools;

void AoeSystem::RunMethod(int32_t entityId, AoeComponent& area) {
    const Entity entity = GetEntity(entityId);
    UpdateIndicatorPosition(entity, area);
    if (TotalTime() < area.InitialDelayFinishedTime) return;

    if (!area.IsVisualActive) {
        ActivateVisual(entity, area);
        area.IsVisualActive = true;
    }
    // An area that expires in this frame still strikes in it.
    if (area.ExpirationTime < TotalTime()) {
        entity.MarkForDeletion();
    } else if (area.AoeStats->Growing) {
        // Comes before the strike, which uses the multiplier set here. In the frame of its expiry
        // an area strikes with the multiplier it already had.
        AnimateAoe(entity, area);
    }
    if (area.AttackPerformed || !(area.NextAttack < TotalTime())) return;
    if (area.AoeStats->DamageOverTime) {
        // One hit a frame at most: a long frame does not catch up.
        area.NextAttack += area.AoeStats->AttackTiming;
    } else {
        // A single hit is spent for good, though the area may stay on show until it expires.
        area.AttackPerformed = true;
    }
    Strike(entity, area);
}

void AoeSystem::UpdateIndicatorPosition(Entity entity, AoeComponent& area) {
    if (!area.OptionalIndicator) return;
    // Once its warning has ended the indicator is back in its pool, and may already warn of another area.
    if (area.OptionalIndicator->Showing() != area.IndicatorShowing) {
        area.OptionalIndicator = nullptr;
        return;
    }
    if (const auto position = TryGetPosition(entity)) area.OptionalIndicator->GetTransform()->SetPosition(*position);
}

void AoeSystem::ActivateVisual(Entity entity, const AoeComponent& area) {
    auto* visual = VisualOf(entity);
    if (!visual) return;
    if (!entity.Has<DestroyedComponent>()) visual->GetSceneObject()->SetActive(true);
    if (auto* areaVisual = dynamic_cast<AoeVisualComponent*>(visual)) {
        areaVisual->SetupDistance(area.AoeStats->Radius);
        if (area.AoeStats->DamageOverTime) areaVisual->SetupDuration(area.AoeStats->VisualDuration);
        areaVisual->TriggerVisualImpact();
    }
    visual->PlaySfx("Spawn");
}

void AoeSystem::AnimateAoe(Entity entity, AoeComponent& area) const {
    auto* visual = VisualOf(entity);
    if (!visual) return;
    const AoeStats& stats = *area.AoeStats;
    // The share of the life that has passed: with a duration of 2 and an expiry at 10, time 9.5
    // gives (2 - 0.5) / 2 = 0.75.
    const float lifetime = (stats.VisualDuration - (area.ExpirationTime - TotalTime())) / stats.VisualDuration;
    float growth = stats.GrowAmount * Math::Clamp01(lifetime);
    if (const auto curves = visual->GetSceneObject()->GetComponent<AoEAnimationCurves>()) {
        growth = stats.GrowAmount * curves->SizeOverLifetime.Evaluate(lifetime);
        if (curves->Rotation) {
            Transform& transform = *visual->GetTransform();
            Vector3 angles = transform.GetLocalEulerAngles();
            // The curve gives turns, not degrees: a value of 0.5 with a coefficient of 1 is 180
            // degrees.
            angles.y = curves->RotationOverLifetime.Evaluate(lifetime) * curves->RotationCoefficient * 360;
            transform.SetLocalEulerAngles(angles);
        }
    }
    if (auto* areaVisual = dynamic_cast<AoeVisualComponent*>(visual)) {
        // Growth is added to the full size: a growth of 0.375 on a radius of 4 shows 5.5, and the
        // strike reaches 5.5 too.
        area.RangeMultiplier = 1 + growth;
        areaVisual->SetupDistance((1 + growth) * stats.Radius);
    }
}

void AoeSystem::Strike(Entity entity, const AoeComponent& area) {
    const AoeStats& stats = *area.AoeStats;
    static const DamagingComponent none;
    const auto* damaging = entity.TryGet<DamagingComponent>();
    const DamagingComponent& base = damaging ? *damaging : none;
    DamagingComponent blow;
    // Cut to a whole number only after the sum: a bonus of 5 and half of 15 make 12.5, so 12.
    blow.damage = Math::TruncateToInt(stats.AdditionalBaseAttack + stats.AttackMul * static_cast<float>(base.damage));
    blow.force = stats.AdditionalBaseForce + base.force * stats.ForceMul;
    blow.element = base.element;
    blow.statuses = stats.StatusesApplyOnAttack;
    hitResolver.HitArea(entity, area.RangeMultiplier * stats.Radius, blow, stats.TargetSide);
}

void AoePathSystem::RunMethod(int32_t entityId, AoePathComponent& path) {
    const Entity unit = GetEntity(entityId);
    if (!unit.Has<HealthComponent>()) {
        // A unit without health starts afresh, so the way to wherever it regains health does not
        // count.
        path.Distance = 0;
        path.LastPosition.reset();
        return;
    }
    const auto* placement = unit.TryGet<PlacementComponent>();
    if (path.PeriodType == AoePathTypes::Distance) {
        if (placement) {
            // The first frame has no earlier position and only records one.
            if (path.LastPosition) path.Distance += Vector3::Distance(*path.LastPosition, placement->position);
            path.LastPosition = placement->position;
        }
    } else {
        path.Distance += DeltaTime();
    }
    if (path.Distance < path.TargetDistance) return;
    // One area a frame at most, and the rest is kept: with a target of 3, a distance of 7 leaves
    // 4, which is enough for another area in the next frame.
    path.Distance -= path.TargetDistance;
    if (placement && path.Aoe) aoeSelector.Select(path.Aoe->GeneratorName).Trigger(unit, path.Aoe, placement->position);
}

void LateAoeSystem::RunMethod(int32_t entityId, LateAoeComponent& late) {
    if (late.AoeStats)
        aoeSelector.Select(late.AoeStats->GeneratorName).Trigger(late.ownerEntity, late.AoeStats, late.Position);
    // Removed even when there were no stats, so a request is handled once.
    GetEntity(entityId).LateRemove<LateAoeComponent>();
}

}  // namespace Tarnwick
