// Tells the HUD, every frame, whether each marked entity (a boss, a chest, a safe, an objective...) is on the screen
// and alive, so that it can point to those that are not in view. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/Fwd.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class CameraVisibilitySystem final : public ACommonEntitySystem<CameraVisibilityComponent, PlacementComponent> {
public:
    CameraVisibilitySystem(IRunContext& context, IUIBattle& hud);

protected:
    void RunMethod(int32_t entityId, CameraVisibilityComponent& visibility, PlacementComponent& placement) override;

private:
    bool IsAlive(int32_t entityId, CameraVisibilityComponent::EntityType type, bool& known) const;

    IUIBattle& hud;
    Ref<CameraDirector> cameraDirector;
    ComponentList<HealthComponent>& healths;
    ComponentList<DestroyedComponent>& destroyed;
    ComponentList<CollectingDropComponent>& collecting;
    ComponentList<ObjectiveComponent>& objectives;
};

}  // namespace Tarnwick
