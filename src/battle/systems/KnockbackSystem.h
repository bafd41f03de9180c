// Carries knocked-back units along and damps the push, stunned or not, until it has faded. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class KnockbackSystem final : public ACommonEntitySystem<KnockbackComponent, PlacementComponent> {
public:
    /// The push fades with a time constant of about 1/12 s.
    static constexpr float Damping = 12;
    /// The squared speed below which a push is over.
    static constexpr float EndSpeedSqr = 0.1f;

    explicit KnockbackSystem(IRunContext& context);

protected:
    void RunMethod(int32_t entityId, KnockbackComponent& knockback, PlacementComponent& placement) override;

private:
    ComponentList<AVisualComponent>& visuals;
};

}  // namespace Tarnwick
