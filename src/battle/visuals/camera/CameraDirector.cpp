/*
 * Chooses which virtual camera is live and how far the normal one is zoomed out. CameraDirector
 * takes the decisions, from the camera behaviour, the wave and the enemy count; CameraController
 * does the switching by name and waits for blends. Zoom passes between them as a relative distance
 * from 0 for close to 1 for far, which one kind of camera turns into a follow distance and another
 * into a mix of two cameras. The director also works out which patch of ground the player can see.
 */
#include "battle/visuals/camera/CameraDirector.h"

#include "framework/logging/Log.h"
#include "platform/device/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {
namespace {

std::string ObjectNameOf(const std::string& cameraName) {
    // A camera asked for as "Boss" has to sit on an object called "Virtual_Boss".
    return "Virtual_" + cameraName;
}

}  // namespace

std::string CameraBehaviours::Stored() {
    // Far is the behaviour until one has been stored.
    return Preferences::GetString(PreferenceKey, Far);
}

VirtualCamera& AVirtualCamera::Camera() const {
    // Fetched on first use and then kept, so the camera can be asked before its own start-up has
    // run. The object must carry a VirtualCamera.
    if (!camera) camera = GetComponent<VirtualCamera>();
    return *camera;
}

bool AVirtualCamera::IsActive() const {
    return Camera().IsEnabled();
}

void AVirtualCamera::SetIsActive(bool active) {
    Camera().SetEnabled(active);
}

void SingleVirtualCamera::Describe(TypeBuilder<SingleVirtualCamera> type) {
    type.Base<Behaviour>().Fields(FIELD(minDistance), FIELD(maxDistance));
}

void SingleVirtualCamera::OnCreated() {
    camera = GetComponent<FollowCamera>();
    // Has to be read before the first zoom changes the distance, because ResetDistance returns to
    // it.
    defaultDistance = camera->Distance;
}

float SingleVirtualCamera::RelativeDistance() const {
    // With limits 5 and 15, a distance of 10 gives 0.5. Equal limits give 0 instead of a division
    // by zero.
    return maxDistance == minDistance ? 0 : (camera->Distance - minDistance) / (maxDistance - minDistance);
}

void SingleVirtualCamera::SetRelativeDistance(float value) {
    // The inverse of RelativeDistance. It does not clamp: with limits 5 and 15, a value of 1.2
    // sets 17.
    camera->Distance = Math::LerpUnclamped(minDistance, maxDistance, value);
}

void SingleVirtualCamera::ResetDistance() {
    camera->Distance = defaultDistance;
}

void DoubleVirtualCamera::Describe(TypeBuilder<DoubleVirtualCamera> type) {
    type.Base<Behaviour>().Fields(FIELD(blendSpeed), FIELD(useManualZoom), FIELD(manualZoom), FIELD(zoomedInCamera),
                                  FIELD(zoomedOutCamera));
}

void DoubleVirtualCamera::OnCreated() {
    mixingCamera = GetComponent<MixingCamera>();
    ResetDistance();
}

void DoubleVirtualCamera::ResetDistance() {
    // Target and current weight are reset together, or OnUpdate would drift back to the old
    // target. With manual zoom on, the next update sets the target again.
    targetWeight = 0;
    SetCurrentWeight(0);
}

float DoubleVirtualCamera::CurrentWeight() const {
    // The weight is read by index but written by camera, so zoomedInCamera has to be the first one
    // in the mixing camera for the two to agree.
    return 1 - mixingCamera->GetWeight(0);
}

void DoubleVirtualCamera::SetCurrentWeight(float value) {
    mixingCamera->SetWeight(zoomedInCamera, 1 - value);
    mixingCamera->SetWeight(zoomedOutCamera, value);
}

void DoubleVirtualCamera::OnUpdate() {
    if (useManualZoom) targetWeight = manualZoom;
    // Each frame covers a share of what remains. At 0.02 seconds a frame and speed 5 that share is
    // 0.1, so from 0 towards 1 the weight goes 0.1, 0.19 and so on, slowing as it nears the
    // target.
    SetCurrentWeight(Math::Lerp(CurrentWeight(), targetWeight, FrameTime::Delta() * blendSpeed));
}

void CameraController::Describe(TypeBuilder<CameraController> type) {
    type.Base<Component>().Fields(FIELD(MainCamera), FIELD(virtualCameras), FIELD(brain));
}

Ref<IVirtualCamera> CameraController::GetVirtualCamera(const std::string& cameraName) const {
    for (const auto& camera : virtualCameras) {
        if (camera->CameraName() == ObjectNameOf(cameraName)) return camera;
    }
    return nullptr;
}

Ref<IVirtualCamera> CameraController::GetActiveCamera() const {
    for (const auto& camera : virtualCameras) {
        if (camera->IsActive()) return camera;
    }
    // There may be no active camera, for instance during the empty frame of a switch without
    // blend.
    return nullptr;
}

Task<> CameraController::ActivateCamera(std::string cameraName, bool noBlend) {
    if (noBlend) {
        // The blender cuts to a camera that follows a whole frame without any.
        for (const auto& camera : virtualCameras) camera->SetIsActive(false);
        co_await NextFrame();
    }
    // One pass switches the wanted camera on and the others off. An unknown name therefore leaves
    // them all off; that is logged, and the task still runs to its end.
    for (const auto& camera : virtualCameras) camera->SetIsActive(camera->CameraName() == ObjectNameOf(cameraName));
    if (!GetActiveCamera()) Log::Error("No such camera with name " + cameraName + " exists");
    // The brain has to see the change before it can report a blend, hence the wait for the end of
    // the frame.
    co_await EndOfFrame();
    // The task ends when the blend does, so callers can await the camera's arrival. Without a
    // brain or a running blend it ends at once.
    if (const auto blend = brain ? brain->GetActiveBlendDuration() : std::nullopt) co_await ScaledDelaySeconds(*blend);
}

void CameraDirector::Describe(TypeBuilder<CameraDirector> type) {
    type.Base<Component>().Fields(FIELD(cameraController), FIELD(minEnemiesDynamicZoom), FIELD(maxEnemiesDynamicZoom),
                                  FIELD(disableBackDynamicZoomingIn));
}

void CameraDirector::OnCreated() {
    // Null when the controller has no such camera; UpdateNumberOfEnemies then does nothing.
    normalVirtualCamera = cameraController->GetVirtualCamera(NormalCamera);
}

void CameraDirector::UpdateNumberOfEnemies(int32_t enemyCount, int32_t waveIndex) {
    // While another camera is live, such as the one of the introduction, the zoom is left alone.
    // Counts that arrive meanwhile are not stored, so the zoom catches up at the next call.
    if (!normalVirtualCamera || cameraController->GetActiveCamera() != normalVirtualCamera) return;
    if (cameraBehaviour == CameraBehaviours::Dynamic) ApplyDynamicZoom(enemyCount, waveIndex);
    if (cameraBehaviour == CameraBehaviours::Far) ApplyFarZoom();
    if (cameraBehaviour == CameraBehaviours::Close) ApplyCloseZoom();
}

void CameraDirector::ApplyFarZoom() {
    normalVirtualCamera->SetRelativeDistance(1);
}

void CameraDirector::ApplyCloseZoom() {
    normalVirtualCamera->SetRelativeDistance(0);
}

void CameraDirector::ApplyDynamicZoom(int32_t enemyCount, int32_t waveIndex) {
    // The enemy count matters only in the first wave, index 0. From the second on the camera is
    // fully zoomed out.
    if (waveIndex >= 1) return normalVirtualCamera->SetRelativeDistance(1);
    // With limits of 5 and 25 enemies, a count of 15 gives 0.5.
    const float zoom = Math::InverseLerp(static_cast<float>(minEnemiesDynamicZoom),
                                         static_cast<float>(maxEnemiesDynamicZoom), static_cast<float>(enemyCount));
    // With the flag set the camera moves only outwards: at 0.5, a count that gives 0.3 is ignored
    // and one that gives 0.7 is applied.
    if (disableBackDynamicZoomingIn && zoom <= normalVirtualCamera->RelativeDistance()) return;
    normalVirtualCamera->SetRelativeDistance(zoom);
}

Task<> CameraDirector::ActivateCamera(std::string cameraName, bool noBlend, float delay) {
    // The delay comes before the switch, so the old camera stays live during it.
    if (delay > 0) co_await ScaledDelaySeconds(delay);
    co_await cameraController->ActivateCamera(cameraName, noBlend);
}

Task<> CameraDirector::PlayStageIntroduction() {
    // The zoom is reset before the cut to the introduction, so the blend that follows already
    // heads for the default distance. The task ends once that blend is over.
    normalVirtualCamera->ResetDistance();
    co_await ActivateCamera(IntroCamera, true);
    co_await ActivateCamera(NormalCamera);
}

bool CameraDirector::IsPointVisibleByCamera(Vector3 point) const {
    return cameraController->MainCamera->IsPointVisible(point);
}

bool CameraDirector::GroundInView(float height, std::array<Vector2, 4>& corners) const {
    // Without a camera the corners are left untouched.
    if (!cameraController || !cameraController->MainCamera) return false;
    return GroundInView(cameraController->MainCamera->GetViewpoint(), height, corners);
}

bool CameraDirector::GroundInView(const Viewpoint& view, float height, std::array<Vector2, 4>& corners) {
    // The sides keep a unit's width clear of the edge; the top, the bars and the wave's timer and a body's height,
    // since a unit stands at its feet; the bottom, the hero's health bar and the minion counter.
    constexpr float side = 0.08f;
    constexpr float bottom = 0.1f;
    constexpr float top = 0.8f;
    const Plane ground{Vector3::Up, {0, height, 0}};
    // The points run round the edge from bottom left to top left, top right and bottom right, so
    // the corners form a quadrilateral in that order. Horizontally they lie at 0.08 and 0.92 of
    // the view.
    const Vector2 viewport[] = {{side, bottom}, {side, top}, {1 - side, top}, {1 - side, bottom}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Ray ray = view.ViewportToRay(viewport[i]);
        const std::optional<float> along = ground.Raycast(ray);
        // A ray that never meets the ground, as when the view reaches above the horizon, has no
        // corner. The corners before it are already written, so the array must not be used after
        // false.
        if (!along) return false;
        // The result is flat: its second coordinate is the world's Z.
        corners[i] = ray.PointAt(*along).XZ();
    }
    return true;
}

void CameraSetter::Describe(TypeBuilder<CameraSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(cameraConfig));
}

void CameraSetter::OnStart() {
    const auto& [position, angles] = cameraConfig;
    // Replaces the pose from the scene once, at the start; later movement is not corrected.
    GetTransform()->SetPositionAndRotation({position.X, position.Y, position.Z},
                                           Quaternion::Euler(angles.X, angles.Y, angles.Z));
}

}  // namespace Tarnwick
