/*
 * Each aiming unit asks the pool once for its visual, and the run passes the unit over until the
 * visual has reached the component. From then on the run turns the visual with the aim each frame
 * and reads its pause as the end of the charge. Visual and component are then given up together.
 */
#include "battle/systems/AimingSystem.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/visuals/AttackVisuals.h"

namespace Tarnwick {

AimingSystem::AimingSystem(IRunContext& context, IGamePoolManager& poolManager)
    : ACommonEntitySystem(context), poolManager(poolManager), aimings(Manager().GetListFor<AimingComponent>()) {}

void AimingSystem::RunMethod(int32_t entityId, AimingComponent& aiming, PlacementComponent& placement) {
    if (!aiming.VisualStarted) {
        // Set before the request, so that the frames spent waiting for the visual do not ask for a
        // second one.
        aiming.VisualStarted = true;
        ShowAim(GetEntity(entityId), aiming.AimingVisualAddressable, placement.position + aiming.Direction,
                aiming.Direction, aiming.OwnerTransform, aiming.ChargingDuration);
    }
    if (!aiming.Visual) return;

    aiming.Visual->UpdateAimDirection(aiming.Direction);
    if (!aiming.Visual->Paused()) return;
    poolManager.Despawn(aiming.Visual);
    aiming.Visual = nullptr;
    GetEntity(entityId).LateRemove<AimingComponent>();
}

Task<> AimingSystem::ShowAim(Entity unit, std::string addressable, Vector3 position, Vector3 direction,
                             Ref<Transform> ownerTransform, float chargingDuration) {
    const Quaternion rotation = direction.IsNearZero() ? Quaternion() : Quaternion::LookRotation(direction);
    const Ref<AimVisual> visual =
        co_await poolManager.SpawnAsync<AimVisual>(std::move(addressable), position, rotation);
    if (!visual) co_return;
    // Looked up only after the wait, during which the unit or its component may have gone.
    AimingComponent* aiming = unit.Exists() ? aimings.Find(unit.id) : nullptr;
    if (!aiming) {
        poolManager.Despawn(visual);
        co_return;
    }
    visual->Setup(ownerTransform, chargingDuration);
    aiming->Visual = visual;
}

}  // namespace Tarnwick
