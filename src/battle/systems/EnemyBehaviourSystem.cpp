#include "battle/systems/EnemyBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/UnitStrategies.h"

namespace Tarnwick {

EnemyBehaviourSystem::EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context,
                          Queries::CreateExcludeFilter<DisabledCooldownComponent, StunComponent>(context.Manager())),
      playerLookup(playerLookup) {}

void EnemyBehaviourSystem::Run() {
    // The step's clock goes on while there is no hero.
    steps.Advance(DeltaTime());
    if (playerLookup.Entity().IsNone()) return;
    ACommonEntitySystem::Run();
}

void EnemyBehaviourSystem::RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) {
    if (!enemy.stats || !enemy.stats->EnemyLogic) return;
    for (int32_t step = steps.StepsOf(enemy.thinkSlot); step > 0; --step) {
        enemy.stats->EnemyLogic->Run(entityId, enemy, health, steps.Step());
    }
}

}  // namespace Tarnwick
