// Runs the logic of every enemy that can think: alive, not stunned and past its first pause. It runs in fixed steps,
// and not while there is no hero. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class EnemyBehaviourSystem final : public ACommonEntitySystem<EnemyBehaviourComponent, HealthComponent> {
public:
    EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup);

protected:
    void RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) override;

private:
    ComponentList<DisabledCooldownComponent>& disabledCooldowns;
    ComponentList<StunComponent>& stuns;
};

}  // namespace Tarnwick
