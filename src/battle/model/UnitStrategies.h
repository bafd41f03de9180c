// The logic objects that definitions are converted to. A stats record owns each, and it serves every unit of that kind.
#pragma once

#include <functional>
#include <string>

#include "battle/model/Fwd.h"
#include "ecs/Entity.h"
#include "platform/math/Vector.h"

namespace Tarnwick {

struct AttackComponent;
struct EnemyBehaviourComponent;
struct HealthComponent;
struct MinionBehaviourComponent;
struct OwnerComponent;
struct PlacementComponent;
struct TargetComponent;

/// Puts one kind of status on units.
class IStatusSource : public virtual Object {
public:
    virtual void AddSelfToEntity(Entity target) = 0;
    /// `source` is the entity that causes the status.
    virtual void AddSelfToEntity(Entity target, Entity /*source*/) { AddSelfToEntity(target); }
    /// What the status's component calls when it expires.
    virtual std::function<void(Entity)> RemoveAction() = 0;

    float Duration = 0;
};

class IMinionLogic : public virtual Object {
public:
    /// One behaviour step.
    virtual void Run(int32_t entityId, MinionBehaviourComponent& behaviour, PlacementComponent& placement,
                     OwnerComponent& owner) = 0;
    virtual void CustomSetupOnCreate(Entity entity, const Ref<MinionStats>& stats) = 0;
    /// Such a minion is not turned the way it walks while it attacks.
    virtual bool AttacksOnTheMove() const { return false; }
};

class IEnemyLogic : public virtual Object {
public:
    /// One behaviour step; its length is the run context's frame time.
    virtual void Run(int32_t entityId, EnemyBehaviourComponent& behaviour, HealthComponent& health) = 0;
    /// Called once for a new enemy. Most logics need nothing.
    virtual void CustomSetupOnCreate(Entity, const Ref<EnemyStats>&) {}
};

/// `entityData` is one unit's state, made by InitEntityData. Times are battle seconds.
class IUnitSpecialAction : public virtual Object {
public:
    virtual std::string Id() const = 0;
    virtual Ref<Object> InitEntityData() = 0;
    virtual bool IsInProgress(float currentTime, Object& entityData) = 0;
    virtual bool CanBeUsed(float currentTime, Entity entity, Object& entityData) = 0;
    virtual void Use(Entity entity, float currentTime, Object& entityData) = 0;
    virtual void Update(IRunContext& runContext, Entity entity, Object& entityData) = 0;
    virtual void Cancel(Entity entity, Object& entityData) = 0;
};

/// Lays out and launches a volley.
class IProjectileGenerator : public virtual Object {
public:
    /// At the target of an attack.
    virtual void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, const AttackComponent& attack,
                         const TargetComponent& target) = 0;
    /// From the shooter, in a direction.
    virtual void Trigger(Entity shooter, const Ref<ProjectileStats>& stats, Vector3 direction) = 0;
    virtual void Trigger(Entity source, const Ref<ProjectileStats>& stats, Vector3 position, Vector3 direction) = 0;
};

/// Each objective entity has its own.
class IObjectiveLogic : public virtual Object {
public:
    virtual bool IsPlayerInRange(ObjectiveStats& stats) = 0;
    virtual bool CanBeUpdated(ObjectiveStats& stats) = 0;
    virtual void Start() = 0;
    /// `specialVisual` may be null.
    virtual void Update(IRunContext& runContext, ObjectiveStats& stats, ObjectiveVisualComponent& visual,
                        ObjectiveSpecialVisualComponent* specialVisual) = 0;
    virtual void Finish() = 0;
};

}  // namespace Tarnwick
