// The small things that behaviours do to a unit. Whatever concerns its visual does nothing when that part is missing.
#pragma once

#include <optional>
#include <string_view>

#include "battle/behaviours/Fwd.h"
#include "battle/model/Components.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/AVisualComponent.h"
#include "ecs/IEntityManager.h"
#include "platform/navigation/NavigationAgent.h"
#include "services/geometry/VectorUtils.h"

namespace Tarnwick::UnitTools {

using VectorUtils::DirectionTo;
using VectorUtils::FlatDirectionTo;

constexpr float Squared(float value) {
    return value * value;
}
/// Truncates towards zero.
inline int32_t Scaled(int32_t amount, float factor) {
    return Math::TruncateToInt(static_cast<float>(amount) * factor);
}

// Reactions and statuses run inside any system's pass. These wait for its end if it walks the component's list.

template <class T>
void AddSafely(Entity entity, T component) {
    auto& list = entity.EntityManager().GetListFor<T>();
    list.IsDelayingChanges() ? list.LateAdd(entity, std::move(component)) : list.Add(entity, std::move(component));
}
template <class T>
void ReplaceSafely(Entity entity, T component) {
    T* stored = entity.TryGet<T>();
    stored ? void(*stored = std::move(component)) : AddSafely(entity, std::move(component));
}
template <class T>
void CombineSafely(Entity entity, T component) {
    T* stored = entity.TryGet<T>();
    stored ? stored->Combine(component) : AddSafely(entity, std::move(component));
}
/// False when there was none.
template <class T>
bool RemoveSafely(Entity entity) {
    auto& list = entity.EntityManager().GetListFor<T>();
    if (!list.Contains(entity)) return false;
    list.IsDelayingChanges() ? list.LateRemove(entity) : list.Remove(entity);
    return true;
}

// Place and movement.

inline Vector3 PositionOf(Entity entity) {
    return entity.Get<PlacementComponent>().position;
}
inline Vector3 OrientationOf(Entity entity) {
    return entity.Get<PlacementComponent>().orientation;
}
/// None for an entity that is None, gone or has no place.
std::optional<Vector3> TryGetPosition(Entity entity);
/// About the up axis; positive turns forward to the right.
Vector3 Turned(Vector3 direction, float degrees);
/// Where a charge aims: half as far again past its victim.
constexpr Vector3 AimPast(Vector3 from, Vector3 victim) {
    return from + (victim - from) * 1.5f;
}
/// Turns the placement along the ground, and gives the new direction.
Vector3 Face(Entity entity, Vector3 point);
/// Moves the placement and the visual at once.
void Teleport(Entity entity, Vector3 position);

/// Holds a unit in place, while it still turns the way its placement faces.
inline const MovementComponent Standing(Vector3::Zero, 1);
void SetVelocity(Entity entity, Vector3 velocity);
/// Ends a walk, if there is one.
void StopWalking(Entity entity);

// The visual.

/// Null for an entity with none, or with one that was destroyed. A live visual is never a destroyed one: its liveness,
/// at its head, answers for nearly every unit, and the mark of destruction at its far end is read only for the others.
template <class T = AVisualComponent>
T* VisualOf(Entity entity) {
    const Ref<AVisualComponent>* stored = entity.EntityManager().GetListFor<AVisualComponent>().Find(entity.id);
    if (!stored) return nullptr;
    AVisualComponent* visual = stored->GetEvenIfDestroyed();
    if (!(stored->Identity() && visual && visual->IsActiveAndEnabled())) visual = stored->Get();
    return dynamic_cast<T*>(visual);
}
NavigationAgent* AgentOf(Entity entity);
void SetAgentSpeed(Entity entity, float speed);
float BodyRadiusOf(Entity entity);
void TurnVisual(Entity entity, Vector3 direction);
void PlaySfx(Entity entity, std::string_view key);
void SetHitBoxActive(Entity entity, bool active);
void ShowTargetingLine(Entity entity, Vector3 end);
void HideTargetingLine(Entity entity);

Ref<IVFXPlayer> FindEffect(Entity entity, std::string_view key);
// False when there is no such effect.
bool StartEffect(Entity entity, std::string_view key, const EffectParameter& parameter = {});
bool StopEffect(Entity entity, std::string_view key);

// Fighting.

/// Null for what is no hero, minion or enemy.
const AUnitStats* StatsOf(Entity entity);
DamagingComponent BlowOf(const MinionStats& stats);
DamagingComponent BlowOf(const EnemyBehaviourComponent& enemy);
/// Of an enemy or a minion, from its stats, and never critical. Nothing for any other entity.
DamagingComponent PlainBlowOf(Entity unit);
/// At where the target stands now.
inline TargetComponent TargetOn(Entity target, int32_t stepsToKeep = 1) {
    return {target, PositionOf(target), stepsToKeep};
}
/// The nearest unit of the other side, or None.
Entity NearestOpponent(Entity unit, ITargeting& targeting);
/// One volley in a direction. Nothing without a projectile or its generator.
void Shoot(Entity unit, const Ref<ProjectileStats>& projectile, Vector3 direction);
/// Logs an error if Shoot would do nothing with it.
void ReportMissingGenerator(const Ref<ProjectileStats>& projectile);
/// Deals the unit its full health.
void Kill(Entity unit, Entity killer = {});

/// Whether the unit's special action keeps it busy. One that can be used is started, after `beforeUse`.
template <class BeforeUse>
bool RunSpecialAction(Entity unit, float now, BeforeUse beforeUse) {
    const auto* action = unit.TryGet<UnitSpecialActionComponent>();
    if (!action) return false;
    if (action->actionLogic->IsInProgress(now, *action->data)) return true;
    if (!action->actionLogic->CanBeUsed(now, unit, *action->data)) return false;
    beforeUse();
    action->actionLogic->Use(unit, now, *action->data);
    return true;
}

/// Enemies that a unit calls up.
struct Summons {
    int64_t EnemyId = 0;
    int32_t Amount = 0;
    SpawnPattern Pattern{};
    float Distance = 0;
    // On top of the summoner's own scaling.
    float AttackMultiplier = 0;
    float HealthMultiplier = 0;
};
/// Hands them to the director, which makes them in its own time.
void QueueSummons(Entity summoner, const Summons& summons);
/// The horizontal unit direction of a yaw between -180 and 180 degrees: where a summoned minion faces.
Vector3 RandomYaw();

}  // namespace Tarnwick::UnitTools
