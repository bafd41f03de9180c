/*
 * Each pass moves the camera anchor to the hero's visual, then asks the director which ground is
 * in view and passes the enemy count and wave index to it. The anchor and the director are looked
 * up once, in the constructor, and either may be missing: the pass then leaves out what depends on
 * them.
 */
#include "battle/systems/CameraFollowingSystem.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/logging/Log.h"
#include "platform/render/Camera.h"

namespace Tarnwick {

Ref<CameraDirector> CameraFollowingSystem::FindCameraDirector() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return nullptr;
    const Ref<Transform> rig = camera->GetTransform()->GetParent();
    return rig ? rig->GetComponent<CameraDirector>() : nullptr;
}

CameraFollowingSystem::CameraFollowingSystem(IRunContext& context, INavMeshLocator& navMeshLocator,
                                             IBattleConfiguration& battleConfiguration, ScreenFootprint& footprint)
    : ACommonEntitySystem(context),
      cameraDirector(FindCameraDirector()),
      footprint(footprint),
      directorStates(Manager().GetListFor<GameDirectorStateComponent>()),
      enemies(Manager().GetListFor<EnemyBehaviourComponent>()) {
    if (cameraDirector) cameraAnchor = cameraDirector->GetTransform()->Find(AnchorName);
    if (!cameraAnchor) return;

    const Vector3 start = battleConfiguration.StartingPos;
    // The starting height is added to the mesh height rather than replacing it: a start at y 1.5
    // over mesh at 0.2 puts the anchor at 1.7.
    Vector3 onMesh;
    if (!navMeshLocator.TryGetNearestNavMeshPosition(start, NavMeshHelper::NAV_MESH_MAX_SEARCH_DISTANCE, onMesh)) {
        Log::Error(
            "Could not properly set camera initial position - camera may jump after player is loaded to the scene!");
        return;
    }
    cameraAnchor->SetPosition(onMesh + Vector3{0, start.y, 0});
}

// The anchor moves before the ground is measured. Without a visual it stays where it was.
void CameraFollowingSystem::RunMethod(int32_t, CameraAnchorComponent&, Ref<AVisualComponent>& visual) {
    if (cameraAnchor && visual) cameraAnchor->SetPosition(visual->MyTransform->GetPosition());
    if (!cameraDirector) return;
    // Measured on the level of the hero's feet, where the demons stand too.
    ScreenFootprint::Corners ground;
    const bool seen = visual && cameraDirector->GroundInView(visual->MyTransform->GetPosition().y, ground);
    // When the ground cannot be measured, the old corners are forgotten, so that nobody goes on
    // using a view that no longer holds.
    seen ? footprint.Show(ground) : footprint.Forget();
    const auto states = directorStates.Values();
    // Wave 0 stands in until a director state exists.
    const int32_t waveIndex = states.empty() ? 0 : states.front()->aggregatedWaveIndex;
    cameraDirector->UpdateNumberOfEnemies(enemies.Count(), waveIndex);
}

}  // namespace Tarnwick
