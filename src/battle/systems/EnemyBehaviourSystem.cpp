#include "battle/systems/EnemyBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/UnitStrategies.h"

namespace Tarnwick {

// The excluded components are told by their lists in the call itself rather than by a filter of the walk, which would
// ask each list through a call of its own for every demon of the horde.
EnemyBehaviourSystem::EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context, {}, [&playerLookup] { return playerLookup.Entity().IsNone(); }),
      disabledCooldowns(Manager().GetListFor<DisabledCooldownComponent>()),
      stuns(Manager().GetListFor<StunComponent>()) {}

void EnemyBehaviourSystem::RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) {
    if (disabledCooldowns.Contains(entityId) || stuns.Contains(entityId)) return;
    if (enemy.stats && enemy.stats->EnemyLogic) enemy.stats->EnemyLogic->Run(entityId, enemy, health);
}

}  // namespace Tarnwick
