// Runs the logic of every minion that can act, in fixed steps, after refilling the tree of the enemies inside the
// hero's engagement range that the minions choose from. Nothing runs while there is no hero. The battle owns it.
#pragma once

#include <vector>

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class MinionBehaviourSystem final
    : public ACommonEntitySystem<MinionBehaviourComponent, PlacementComponent, OwnerComponent> {
public:
    /// The most enemies that the engagement zone ever holds.
    static constexpr size_t EngagementZoneLimit = 100;

    MinionBehaviourSystem(IRunContext& context, ITargeting& targeting, TargetingMatrix& targetingMatrix,
                          IPlayerLookup& playerLookup);

    void Run() override;

protected:
    void RunMethod(int32_t entityId, MinionBehaviourComponent& minion, PlacementComponent& placement,
                   OwnerComponent& owner) override;

private:
    void RefillEngagementZone();

    ITargeting& targeting;
    TargetingMatrix& targetingMatrix;
    IPlayerLookup& playerLookup;
    ComponentList<PlacementComponent>& placements;
    ComponentList<StunComponent>& stuns;
    ComponentList<ResurrectionComponent>& resurrections;
    std::vector<Entity> targetsInRange;
};

}  // namespace Tarnwick
