// Puts enemies that have lagged too far behind the hero for too long back in front of it, at a fresh spawn place. It
// runs in fixed steps; the battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class ReteleportSystem final : public ACommonEntitySystem<ReteleportComponent, PlacementComponent, HealthComponent> {
public:
    ReteleportSystem(IRunContext& context, IPlayerLookup& playerLookup, INavMeshLocator& navMeshLocator,
                     IBattleConfiguration& battleConfiguration);

protected:
    void RunMethod(int32_t entityId, ReteleportComponent& reteleport, PlacementComponent& placement,
                   HealthComponent& health) override;

private:
    /// A unit whose grace has run out is tried again at every step until a place is found.
    void Reteleport(int32_t entityId, PlacementComponent& placement, Vector3 playerPosition);

    IPlayerLookup& playerLookup;
    INavMeshLocator& navMeshLocator;
    IBattleConfiguration& battleConfiguration;
    ComponentList<AVisualComponent>& visuals;
    float squaredPlayerDistance;
    float gracePeriod;
};

}  // namespace Tarnwick
