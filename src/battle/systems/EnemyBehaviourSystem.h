// Runs the logic of every enemy that can think: alive, not stunned and past its first pause. Each thinks once every
// behaviour step, in a frame of the step of its own, so that a horde's thinking is spread over the frames. It runs
// every frame, and thinks nothing while there is no hero. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/systems/StaggeredStep.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class EnemyBehaviourSystem final : public ACommonEntitySystem<EnemyBehaviourComponent, HealthComponent> {
public:
    static constexpr float BehaviourStep = 0.2f;

    EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup);

    void Run() override;

protected:
    void RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) override;

private:
    IPlayerLookup& playerLookup;
    StaggeredStep steps{BehaviourStep};
};

}  // namespace Tarnwick
