// Shows the line along which a unit charges its aimed attack, and takes it away once the charge has played out. The
// battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class AimingSystem final : public ACommonEntitySystem<AimingComponent, PlacementComponent> {
public:
    AimingSystem(IRunContext& context, IGamePoolManager& poolManager);

protected:
    void RunMethod(int32_t entityId, AimingComponent& aiming, PlacementComponent& placement) override;

private:
    /// A visual that comes after its unit has stopped aiming goes straight back to the pool.
    Task<> ShowAim(Entity unit, std::string addressable, Vector3 position, Vector3 direction,
                   Ref<Transform> ownerTransform, float chargingDuration);

    IGamePoolManager& poolManager;
    ComponentList<AimingComponent>& aimings;
};

}  // namespace Tarnwick
