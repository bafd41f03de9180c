/*
 * For each marked entity, works out whether its position is on the screen and whether it still
 * counts as alive, then reports both to the HUD. What counts as alive depends on the entity's type
 * and is read from the presence of components, not from their values.
 */
#include "battle/systems/CameraVisibilitySystem.h"

#include "battle/model/IUIBattle.h"
#include "battle/systems/CameraFollowingSystem.h"
#include "battle/visuals/camera/CameraDirector.h"

namespace Tarnwick {

CameraVisibilitySystem::CameraVisibilitySystem(IRunContext& context, IUIBattle& hud)
    : ACommonEntitySystem(context),
      hud(hud),
      cameraDirector(CameraFollowingSystem::FindCameraDirector()),
      healths(Manager().GetListFor<HealthComponent>()),
      destroyed(Manager().GetListFor<DestroyedComponent>()),
      collecting(Manager().GetListFor<CollectingDropComponent>()),
      objectives(Manager().GetListFor<ObjectiveComponent>()) {}

void CameraVisibilitySystem::RunMethod(int32_t entityId, CameraVisibilityComponent& visibility,
                                       PlacementComponent& placement) {
    // Without a camera director everything counts as out of view, and the HUD is still told.
    visibility.IsVisible = cameraDirector && cameraDirector->IsPointVisibleByCamera(placement.position);
    bool known = true;
    const bool alive = IsAlive(entityId, visibility.Type, known);
    if (!known) return;
    hud.EntityChangedVisibility(entityId, visibility.IsVisible, alive, placement.position, visibility.Type);
}

// A destroyed entity is reported as not alive whatever its type, with known left true. Otherwise a
// boss lives as long as it has a health component, even one at 0. A type that the switch does not
// list clears known, and the caller then leaves the HUD alone.
bool CameraVisibilitySystem::IsAlive(int32_t entityId, CameraVisibilityComponent::EntityType type, bool& known) const {
    using EntityType = CameraVisibilityComponent::EntityType;
    if (destroyed.Contains(entityId)) return false;
    switch (type) {
        case EntityType::Boss:
        case EntityType::Elite:
        case EntityType::EventTarget:
        case EntityType::Safe:
        case EntityType::ObjectiveGuardian: return healths.Contains(entityId);
        case EntityType::Chest:
            // One that is being collected is as good as gone.
            return !collecting.Contains(entityId);
        case EntityType::Objective: return objectives.Contains(entityId);
    }
    known = false;
    return false;
}

}  // namespace Tarnwick
