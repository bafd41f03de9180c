// Runs the logic of every enemy that can think: alive, not stunned and past its first pause. It runs in fixed steps,
// and not while there is no hero. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/systems/UnitParts.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class EnemyBehaviourSystem final : public ACommonEntitySystem<EnemyBehaviourComponent, HealthComponent> {
public:
    EnemyBehaviourSystem(IRunContext& context, IPlayerLookup& playerLookup);

protected:
    void RunMethod(int32_t entityId, EnemyBehaviourComponent& enemy, HealthComponent& health) override;

private:
    /// Asks for the memory that the logic of a demon further on in the walk will read, from the walk's place `at` in
    /// the behaviour list: its visual, agent and transform through the parts kept by place, and its placement, target
    /// and walk. The step meets each demon once in 0.2 s, when the horde's records have left the cache.
    void AskAhead(int32_t at) const;

    ComponentList<EnemyBehaviourComponent>& behaviours;
    ComponentList<DisabledCooldownComponent>& disabledCooldowns;
    ComponentList<StunComponent>& stuns;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<PlacementComponent>& placements;
    ComponentList<TargetComponent>& targets;
    ComponentList<NavigationComponent>& navigations;
    UnitParts parts;
};

}  // namespace Tarnwick
