// The systems that carry out what particular statuses and timers do: poison and decay hurt on a grid of battle time, a
// gradual speed-up grows a unit's speed step by step, a thinking cooldown ends, and a terminal death shows its timer.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class PoisonSystem final : public ACommonEntitySystem<PoisonComponent, HealthComponent>, public virtual IECSService {
public:
    PoisonSystem(IRunContext& context, IBattleConfiguration& configuration)
        : ACommonEntitySystem(context), configuration(configuration) {}

protected:
    void RunMethod(int32_t entityId, PoisonComponent& poison, HealthComponent& health) override;

private:
    IBattleConfiguration& configuration;
};

class DecaySystem final : public ACommonEntitySystem<DecayComponent, HealthComponent>, public virtual IECSService {
public:
    explicit DecaySystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, DecayComponent& decay, HealthComponent& health) override;
};

class SpeedupSystem final : public ACommonEntitySystem<GradualSpeedupComponent, AVisualComponent>,
                            public virtual IECSService {
public:
    explicit SpeedupSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, GradualSpeedupComponent& speedup, Ref<AVisualComponent>& visual) override;
};

class DisabledCooldownSystem final : public ACommonEntitySystem<DisabledCooldownComponent>, public virtual IECSService {
public:
    explicit DisabledCooldownSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, DisabledCooldownComponent& cooldown) override;
};

class TerminalDeathStatusSystem final : public ACommonEntitySystem<HealthBarAnchorComponent, TerminalDeathComponent>,
                                        public virtual IECSService {
public:
    explicit TerminalDeathStatusSystem(IRunContext& context)
        : ACommonEntitySystem(context), placements(Manager().GetListFor<PlacementComponent>()) {}

protected:
    void RunMethod(int32_t entityId, HealthBarAnchorComponent& anchor, TerminalDeathComponent& death) override;

private:
    ComponentList<PlacementComponent>& placements;
};

}  // namespace Tarnwick
