// Turns every blow and heal of a battle into its outcome on the target: reactions, critical, element, pending damage,
// knockback and statuses. It never changes health itself, and does nothing while the battle is paused.
#pragma once

#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/components/AttackComponents.h"
#include "ecs/IECSService.h"
#include "framework/core/IRandom.h"

namespace Tarnwick {

class HitResolver final : public virtual IECSService {
public:
    HitResolver(ITargeting& targeting, IBattleConfiguration& configuration, IBattleEvents& events,
                IStatusManager& statuses, IAoeGeneratorSelector& aoeSelector, IStatisticManager& statistics,
                IPlayerLookup& player);

    /// A hurt box was touched. `attacker` may be null; `contact` is where the attacking collider is.
    void OnPhysicsHit(AVisualComponent& target, AVisualComponent* attacker, Vector3 contact);
    void OnPhysicsHeal(AVisualComponent& target, AVisualComponent* healer);

    void Hit(Entity source, Entity target, const DamagingComponent& blow);
    /// Round the source; never critical.
    void HitArea(Entity source, float radius, const DamagingComponent& blow,
                 TargetSide targetSide = TargetSide::OwnersEnemy);
    /// Heals the source's side, but for `excepted`.
    void HealArea(Entity source, float range, int32_t heal, const StatusList& statusList, Entity excepted = {});

private:
    /// False when the projectile passes through.
    bool OnProjectileHit(Entity projectile, Entity target, Vector3 contact, DamagingComponent& blow);
    void OnAuraHit(Entity wave, Entity target) const;
    void TryTriggerAoeOnImpact(Entity projectile, const ProjectileStats& stats);
    void Strike(AVisualComponent& target, Entity source, Vector3 origin, const DamagingComponent& blow);
    void ResolveDamage(AVisualComponent& target, Entity source, const DamagingComponent& blow);
    bool RollCritical(Entity source, float chance) const;
    void OnPlayerSideCritical(Entity target, Entity source);
    int32_t ModifyByElement(int32_t damage, EntityElement element, Entity target) const;
    void ResolveStatusesGiven(Entity target, const StatusList& statusList, Entity source);
    /// A hit may set off another, so each search takes a buffer of its own from `spareBuffers`.
    template <class Visit>
    void ForEachWithinRange(Entity source, float range, TargetSide targetSide, Visit visit);

    ITargeting& targeting;
    IBattleConfiguration& configuration;
    IStatusManager& statuses;
    IAoeGeneratorSelector& aoeSelector;
    IStatisticManager& statistics;
    IPlayerLookup& player;
    std::vector<std::vector<Entity>> spareBuffers;
    Ref<IRandom> random;
    bool active = true;
};

}  // namespace Tarnwick
