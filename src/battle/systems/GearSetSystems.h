// The per-frame systems that the gear sets bring into a battle: the Vampire set's blooded time, the Lich Lord's bones,
// regenerating shields, the Shaman's poisoner state, the Shadow set's cooldown and shadow form, and blood pools. The
// set factories create them when their bonus is set up, with the lists of their records.
#pragma once

#include <functional>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class BloodedStateDisplay;
class GrimCollectionStackDisplay;
class ShadowStateDisplay;

/// One second of the blooded state for every stack, and never more seconds than the set's maximum.
class BloodInvigourSystem final : public ACommonEntitySystem<BloodInvigourComponent>, public virtual IECSService {
public:
    BloodInvigourSystem(IRunContext& context, IBattleConfiguration& configuration, IUIBattle& hud);

protected:
    void RunMethod(int32_t entityId, BloodInvigourComponent& invigour) override;

private:
    int32_t maxStacks = 0;
    Ref<BloodedStateDisplay> display;
};

/// Bones raise Lich Guards, up to the set's number.
class GrimCollectionStackSystem final : public ACommonEntitySystem<LichLordSetComponent>, public virtual IECSService {
public:
    GrimCollectionStackSystem(IRunContext& context, IBattleConfiguration& configuration, IUIBattle& hud);

    /// With the new number of guards and the one before; the set raises the guard.
    std::function<void(int32_t stacks, int32_t previous)> OnStacksChanged;

protected:
    void RunMethod(int32_t entityId, LichLordSetComponent& bones) override;

private:
    Ref<LichLordSetConfiguration> settings;
    Ref<GrimCollectionStackDisplay> display;
};

class ShieldRegenerationSystem final : public ACommonEntitySystem<RegeneratingShieldComponent>,
                                       public virtual IECSService {
public:
    /// A regenerated shield does not run out by time.
    static constexpr float SHIELD_TIME = 99999;

    explicit ShieldRegenerationSystem(IRunContext& context) : ACommonEntitySystem(context) {}

    /// The shield status's remove action.
    static void RemoveHandler(Entity entity);

protected:
    void RunMethod(int32_t entityId, RegeneratingShieldComponent& regeneration) override;
};

/// The hero is a poisoner while a poisoned enemy is near.
class PoisonerTrackingSystem final : public ACommonEntitySystem<HealthComponent, PlayerBehaviourComponent>,
                                     public virtual IECSService {
public:
    static constexpr size_t TRACKED_LIMIT = 100;

    PoisonerTrackingSystem(IRunContext& context, ITargeting& targeting, IBattleConfiguration& configuration);

protected:
    void RunMethod(int32_t entityId, HealthComponent& health, PlayerBehaviourComponent& player) override;

private:
    ITargeting& targeting;
    IBattleConfiguration& configuration;
    std::vector<Entity> targetBuffer;
};

class ShadowStateUISystem final : public ACommonEntitySystem<ShadowStatusComponent>, public virtual IECSService {
public:
    ShadowStateUISystem(IRunContext& context, IUIBattle& hud);

protected:
    void RunMethod(int32_t entityId, ShadowStatusComponent& shadow) override;

private:
    Ref<ShadowStateDisplay> display;
};

/// Gathers points over time and from critical hits; enough of them turn the hero into shadow for a while.
class ShadowCooldownSystem final : public ACommonEntitySystem<ShadowCooldownComponent>, public virtual IECSService {
public:
    static constexpr const char* SHADOW_EFFECT = "ShadowStateEffect";

    ShadowCooldownSystem(IRunContext& context, IBattleConfiguration& configuration, IStatusManager& statusManager,
                         IUIBattle& hud);

protected:
    void RunMethod(int32_t entityId, ShadowCooldownComponent& cooldown) override;

private:
    void EnterShadowState(Entity entity);
    void LeaveShadowState(Entity entity);

    Ref<ShadowSetConfiguration> settings;
    IStatusManager& statusManager;
    Ref<ShadowStateDisplay> display;
};

/// Friends in a pool are blooded for a moment, and enemies in it are hurt.
class BloodPoolSystem final : public ACommonEntitySystem<BloodPoolComponent, PlacementComponent, DamagingComponent>,
                              public virtual IECSService {
public:
    static constexpr float BLOODED_DURATION = 0.3f;
    static constexpr float SYSTEM_UPDATE_INTERVAL = 0.2f;
    static constexpr size_t TARGET_LIMIT = 30;

    BloodPoolSystem(IRunContext& context, ITargeting& targeting, IHitResolver& hitResolver, IBattleEvents& events);

protected:
    void RunMethod(int32_t entityId, BloodPoolComponent& pool, PlacementComponent& placement,
                   DamagingComponent& damaging) override;

private:
    void OnPause() { SetVisualsPaused(true); }
    void OnUnPause() { SetVisualsPaused(false); }
    void SetVisualsPaused(bool paused);

    ITargeting& targeting;
    IHitResolver& hitResolver;
    std::vector<Entity> targetBuffer;
};

}  // namespace Tarnwick
