// The three steps that turn the damage gathered in a frame into lost health, in this order: a shield takes it first, a
// resistance scales what is left, and the last step applies it and hands a unit at 0 health to the dying system.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class ShieldDamageSystem final : public ACommonEntitySystem<DamageSufferedComponent, ShieldComponent>,
                                 public virtual IECSService {
public:
    ShieldDamageSystem(IRunContext& context, IStatusManager& statusManager)
        : ACommonEntitySystem(context), statusManager(statusManager) {}

protected:
    void RunMethod(int32_t entityId, DamageSufferedComponent& damage, ShieldComponent& shield) override;

private:
    IStatusManager& statusManager;
};

class DamageResistanceSystem final : public ACommonEntitySystem<DamageSufferedComponent, DamageResistanceComponent>,
                                     public virtual IECSService {
public:
    explicit DamageResistanceSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, DamageSufferedComponent& damage, DamageResistanceComponent& resistance) override;
};

class ApplyDamageSystem final : public ACommonEntitySystem<DamageSufferedComponent, HealthComponent>,
                                public virtual IECSService {
public:
    ApplyDamageSystem(IRunContext& context, IBattleConfiguration& configuration,
                      IAnimationStateChangeQueue& animationQueue, IPlayerLookup& playerLookup, IUIBattle& hud)
        : ACommonEntitySystem(context),
          configuration(configuration),
          animationQueue(animationQueue),
          playerLookup(playerLookup),
          hud(hud) {}

protected:
    void RunMethod(int32_t entityId, DamageSufferedComponent& damage, HealthComponent& health) override;

private:
    /// Takes what a dead unit fights and walks with.
    void Strip(Entity unit);
    void KnockOutMinion(Entity minion, Entity killer);
    void CountKill(int64_t enemyId);

    IBattleConfiguration& configuration;
    IAnimationStateChangeQueue& animationQueue;
    IPlayerLookup& playerLookup;
    IUIBattle& hud;
};

}  // namespace Tarnwick
