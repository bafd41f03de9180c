// Keeps the anchor that the battle's cameras follow on the hero, tells the camera director how crowded the battle is,
// and writes down what ground the screen shows for the battle's logic. The battle owns it.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class CameraFollowingSystem final : public ACommonEntitySystem<CameraAnchorComponent, AVisualComponent> {
public:
    static constexpr char AnchorName[] = "CameraAnchor";

    /// The director sits on the parent of the main camera. None without a camera, as in a battle with no window.
    static Ref<CameraDirector> FindCameraDirector();

    /// Puts the anchor on the mesh by the hero's starting place, so that the camera does not jump when the hero comes.
    CameraFollowingSystem(IRunContext& context, INavMeshLocator& navMeshLocator,
                          IBattleConfiguration& battleConfiguration, ScreenFootprint& footprint);

protected:
    void RunMethod(int32_t entityId, CameraAnchorComponent& anchor, Ref<AVisualComponent>& visual) override;

private:
    Ref<CameraDirector> cameraDirector;
    Ref<Transform> cameraAnchor;
    ScreenFootprint& footprint;
    ComponentList<GameDirectorStateComponent>& directorStates;
    ComponentList<EnemyBehaviourComponent>& enemies;
};

}  // namespace Tarnwick
