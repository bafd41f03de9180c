/*
 * Hands a unit's action data to its action logic, and passes over a component that lacks either.
 */
#include "battle/systems/SpecialActionSystem.h"

#include "battle/model/UnitStrategies.h"

namespace Tarnwick {

void SpecialActionSystem::RunMethod(int32_t entityId, UnitSpecialActionComponent& action, HealthComponent&) {
    if (!action.actionLogic || !action.data) return;
    action.actionLogic->Update(runContext, GetEntity(entityId), *action.data);
}

}  // namespace Tarnwick
