// Turns every blow and heal of a battle into its outcome on the target: reactions, critical, element, pending damage,
// knockback and statuses. It never changes health itself, and does nothing while the battle is paused.
#pragma once

#include <deque>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/components/AttackComponents.h"
#include "battle/visuals/IContactResolver.h"
#include "ecs/IECSService.h"
#include "framework/core/IRandom.h"

namespace Tarnwick {

class HitResolver final : public virtual IECSService, public IContactResolver {
public:
    /// The most units that one area hit or heal reaches: a rule of the game, and the first size of each buffer.
    static constexpr size_t TARGET_INITIAL_CAPACITY = 50;

    HitResolver(ITargeting& targeting, IBattleConfiguration& configuration, IBattleEvents& events,
                IStatusManager& statuses, IAoeGeneratorSelector& aoeSelector, IStatisticManager& statistics,
                IPlayerLookup& player);

    /// A hurt box was touched. `attacker` may be null; `contact` is where the attacking collider is.
    void OnPhysicsHit(AVisualComponent& target, AVisualComponent* attacker, Vector3 contact) override;
    void OnPhysicsHeal(AVisualComponent& target, AVisualComponent* healer) override;

    void Hit(Entity source, Entity target, const DamagingComponent& blow);
    /// Round the source; never critical.
    void HitArea(Entity source, float radius, const DamagingComponent& blow,
                 TargetSide targetSide = TargetSide::OwnersEnemy);
    /// Heals the source's side, but for `excepted`. Never scaled, never critical, and no reactions.
    void HealArea(Entity source, float range, int32_t heal, const StatusList& statusList, Entity excepted = {});

private:
    void BattleEventsOnPaused() { active = false; }
    void BattleEventsOnUnpaused() { active = true; }

    static void TrySetDamagingData(Entity attacker, DamagingComponent& blow);
    /// False when the projectile passes through without a hit.
    bool OnProjectileHit(Entity projectile, Entity target, Vector3 contact, DamagingComponent& blow);
    void OnAuraHit(Entity wave, Entity target) const;
    void TryTriggerAoeOnImpact(Entity projectile, const ProjectileStats& stats);
    void TryTriggerProjectileOnImpact(Entity projectile, ProjectileStats& stats);
    void TryBounceProjectile(Entity projectile, ProjectileStats& stats, Vector3 contact);
    static bool ResolveCurseMark(Entity target, const ProjectileStats& stats);

    void ResolveAoEHit(Entity source, float radius, const DamagingComponent& blow, TargetSide targetSide);
    /// `mayBeCritical` is false for an area, which no bonus makes critical.
    void ResolveDamage(Entity target, AVisualComponent* visual, Entity source, const DamagingComponent& blow,
                       bool mayBeCritical = true);
    void ResolveKnockbackForce(Entity target, const AVisualComponent* visual, Vector3 origin, float force) const;
    void ResolveStatusesGiven(Entity target, const StatusList& statusList, Entity source);
    void ResolveHeal(Entity target, int32_t heal) const;
    void ResolveAoeHeal(Entity source, float range, int32_t heal, const StatusList& statusList, Entity excepted);

    float WithCriticalBonuses(Entity source, float chance) const;
    bool RollCritical(float chance) const;
    void OnPlayerSideCritical(Entity target, Entity source);
    int32_t ModifyByElement(int32_t damage, EntityElement element, Entity target) const;

    /// Fills `targets` with the units that an area of this side and aim reaches.
    void GetEntitiesWithinRange(Entity source, float radius, TargetSide targetSide, std::vector<Entity>& targets);
    /// A hit may set off another area hit, so each search has a buffer of its own while it lasts.
    std::vector<Entity>& TakeBuffer();
    void ReturnBuffer();

    ITargeting& targeting;
    IBattleConfiguration& battleConfig;
    IStatusManager& statusManager;
    IAoeGeneratorSelector& aoeSelector;
    IStatisticManager& statisticManager;
    IPlayerLookup& playerLookup;
    std::deque<std::vector<Entity>> targetBuffers;  // A deque, so that a buffer in use never moves.
    size_t buffersInUse = 0;
    bool active = true;
    Ref<IRandom> random;
};

}  // namespace Tarnwick
