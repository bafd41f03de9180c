#include "battle/systems/EnemyBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/UnitStrategies.h"

namespace Tarnwick {

EnemyBehaviourSystem::EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context,
                          Queries::CreateExcludeFilter<DisabledCooldownComponent, StunComponent>(context.Manager()),
                          [&playerLookup] { return playerLookup.Entity().IsNone(); }) {}

void EnemyBehaviourSystem::RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) {
    if (enemy.stats && enemy.stats->EnemyLogic) enemy.stats->EnemyLogic->Run(entityId, enemy, health);
}

}  // namespace Tarnwick
