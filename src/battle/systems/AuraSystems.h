// Auras: an aura entity rides on its owner and sends out waves on a timed cycle. A wave hits and heals at once, or
// becomes an expanding wave entity whose collider does it.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// What one wave deals and heals, from the aura's blow.
struct AuraWaveBlow {
    bool Damages = false;
    bool Heals = false;
    int32_t Damage = 0;
    float Force = 0;
    int32_t Heal = 0;

    static AuraWaveBlow Of(const AuraWaveStats& wave, const DamagingComponent& aura, float attackWaveMultiplier);
};

class AuraSystem final : public ACommonEntitySystem<AuraSourceComponent>, public virtual IECSService {
public:
    AuraSystem(IRunContext& context, IHitResolver& hitResolver, IEntityFactory& entityFactory, IBattleEvents& events);

protected:
    void RunMethod(int32_t entityId, AuraSourceComponent& aura) override;

private:
    /// False while the owner lies dead.
    bool FollowOwner(Entity aura, AuraSourceComponent& source, Entity owner);
    void EmitWave(Entity aura, AuraSourceComponent& source, Entity owner);
    void UpdateAttack(Entity aura, AuraStats& stats, Entity owner);
    void CreateVirtualWave(Entity aura, const AuraWaveStats& wave, float rangeMultiplier, float attackWaveMultiplier,
                           Entity owner);
    Task<> Fire(Entity aura, Ref<AuraWaveStats> wave, float rangeMultiplier, float attackWaveMultiplier,
                bool keepOwnerRotation);

    void OnPause() { SetVisualsPaused(true); }
    void OnUnPause() { SetVisualsPaused(false); }
    void SetVisualsPaused(bool paused);

    IHitResolver& hitResolver;
    IEntityFactory& entityFactory;
    ComponentList<DamagingComponent>& damagings;
    ComponentList<PlacementComponent>& placements;
    const StatusList noStatuses;
};

class AuraWaveSystem final : public ACommonEntitySystem<AuraWaveComponent, PlacementComponent>,
                             public virtual IECSService {
public:
    explicit AuraWaveSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, AuraWaveComponent& wave, PlacementComponent& placement) override;

private:
    static void SetScale(AVisualComponent& visual, const AuraWaveComponent& wave);
};

}  // namespace Tarnwick
