// Lets each living unit's special action (a charge, a leap, a summoning...) go on with its work once a frame. The
// battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class SpecialActionSystem final : public ACommonEntitySystem<UnitSpecialActionComponent, HealthComponent> {
public:
    explicit SpecialActionSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, UnitSpecialActionComponent& action, HealthComponent& health) override;
};

}  // namespace Tarnwick
