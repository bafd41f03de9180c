// The systems that carry an attack from its start to the hit resolver: the timed strikes of an attack, the life and
// growth of projectiles, the flight of boomerangs, and the ticks of a beam.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class AttackingSystem final : public ACommonEntitySystem<AttackComponent, HealthComponent, TargetComponent>,
                              public virtual IECSService {
public:
    AttackingSystem(IRunContext& context, IHitResolver& hitResolver, IAnimationStateChangeQueue& animationQueue)
        : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
          hitResolver(hitResolver),
          animationQueue(animationQueue) {}

protected:
    void RunMethod(int32_t entityId, AttackComponent& attack, HealthComponent& health,
                   TargetComponent& target) override;

private:
    /// One strike.
    void TriggerAttack(Entity attacker, const AttackComponent& attack, const TargetComponent& target);

    IHitResolver& hitResolver;
    IAnimationStateChangeQueue& animationQueue;
    AttackComponent strikeAttack;
    TargetComponent strikeTarget;
};

class ProjectileSystem final : public ACommonEntitySystem<ProjectileComponent>, public virtual IECSService {
public:
    ProjectileSystem(IRunContext& context, IAoeGeneratorSelector& aoeSelector)
        : ACommonEntitySystem(context), aoeSelector(aoeSelector) {}

protected:
    void RunMethod(int32_t entityId, ProjectileComponent& projectile) override;

private:
    void AnimateProjectile(Entity entity, const ProjectileComponent& projectile) const;

    IAoeGeneratorSelector& aoeSelector;
};

class BoomerangSystem final : public ACommonEntitySystem<BoomerangComponent, PlacementComponent, AVisualComponent>,
                              public virtual IECSService {
public:
    /// It speeds up on the way home this many times as fast as it slowed down.
    static constexpr float FINAL_STEPS_MULTIPLIER = 2.5f;

    BoomerangSystem(IRunContext& context, IPlayerLookup& playerLookup)
        : ACommonEntitySystem(context), playerLookup(playerLookup) {}

protected:
    void RunMethod(int32_t entityId, BoomerangComponent& boomerang, PlacementComponent& placement,
                   Ref<AVisualComponent>& visual) override;

private:
    /// One frame of flight. The speed factor changes by whole coefficients a frame.
    void Boomerang(BoomerangComponent& boomerang, PlacementComponent& placement) const;

    IPlayerLookup& playerLookup;
};

class LaserSystem final : public ACommonEntitySystem<LaserComponent, TargetComponent>, public virtual IECSService {
public:
    static constexpr float DEFAULT_TICK = 0.1f;

    LaserSystem(IRunContext& context, IHitResolver& hitResolver)
        : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
          hitResolver(hitResolver) {}

protected:
    void RunMethod(int32_t entityId, LaserComponent& laser, TargetComponent& target) override;

private:
    static bool CanContinueAttackingTarget(Entity beam, Entity target, const IAttackStats& stats);

    IHitResolver& hitResolver;
};

}  // namespace Tarnwick
