#include "battle/systems/EnemyBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/AVisualComponent.h"

namespace Tarnwick {

// The excluded components are told by their lists in the call itself rather than by a filter of the walk, which would
// ask each list through a call of its own for every demon of the horde.
EnemyBehaviourSystem::EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup)
    : ACommonEntitySystem(context, {}, [&playerLookup] { return playerLookup.Entity().IsNone(); }),
      behaviours(Manager().GetListFor<EnemyBehaviourComponent>()),
      disabledCooldowns(Manager().GetListFor<DisabledCooldownComponent>()),
      stuns(Manager().GetListFor<StunComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      placements(Manager().GetListFor<PlacementComponent>()),
      targets(Manager().GetListFor<TargetComponent>()),
      navigations(Manager().GetListFor<NavigationComponent>()),
      parts(*this, visuals, Manager().EntityCapacity()) {}

void EnemyBehaviourSystem::RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) {
    // The walk follows the order of the behaviour list, as it is the shorter of the two; where the health list leads
    // it, the memory asked for is merely another demon's.
    const int32_t at = behaviours.FindIndex(entityId);
    AskAhead(at);
    if (disabledCooldowns.Contains(entityId) || stuns.Contains(entityId)) return;
    if (const Ref<AVisualComponent>* visual = visuals.Find(entityId)) {
        if (AVisualComponent* present = UnitParts::Present(*visual)) parts.Of(at, entityId, *present);
    }
    if (enemy.stats && enemy.stats->EnemyLogic) enemy.stats->EnemyLogic->Run(entityId, enemy, health);
}

void EnemyBehaviourSystem::AskAhead(int32_t at) const {
    constexpr int32_t demonsAhead = 8;
    parts.AskAhead(at, true);
    if (at < 0 || at + demonsAhead >= behaviours.Count()) return;
    const int32_t later = behaviours.EntityIds()[at + demonsAhead];
    const auto askFor = [later](const auto& list) {
        if (const auto* value = list.Find(later)) __builtin_prefetch(value);
    };
    askFor(placements);
    askFor(targets);
    askFor(navigations);
    // The logic reaches the agent through the visual's reference to it, which lies apart from the visual's liveness.
    if (const UnitParts::Parts* unit = parts.At(at + demonsAhead); unit && unit->Visual) {
        __builtin_prefetch(&unit->Visual->NavAgent);
    }
}

}  // namespace Tarnwick
