/*
 * Turns camera components into viewpoints and films the live renderers through them. Enabling and
 * disabling keep two lists of live components, from which the main camera, the cameras with
 * targets and the current light are picked. Conversions between screen and world, and filming
 * itself, go through GetViewpoint, which keeps its costlier results until their inputs change.
 */
#include "platform/render/Camera.h"

#include <cstring>
#include <type_traits>

#include "platform/render/Renderer.h"
#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Display.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Both in the order of enabling.
auto& liveCameras = *new std::vector<Camera*>;
// Never deleted, so components disabled while the program shuts down still find their list.
auto& liveLights = *new std::vector<Lighting*>;

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The `worked` values are not listed, since they can be derived again from the transform and
// FieldOfView.
void Camera::Describe(TypeBuilder<Camera> type) {
    type.Base<Component>().Fields(FIELD(FieldOfView), FIELD(OrthographicSize), FIELD(Near), FIELD(Far),
                                  FIELD(Background), FIELD(Layers), FIELD(Order), FIELD(Vignette), FIELD(target));
}

void Camera::OnEnabled() {
    liveCameras.push_back(this);
}

void Camera::OnDisabled() {
    std::erase(liveCameras, this);
}

Ref<Camera> Camera::Main() {
    Camera* best = nullptr;
    for (Camera* camera : liveCameras) {
        // Cameras with a target are passed over. On equal Order the one enabled later wins, and
        // with none left the result is null.
        if (!camera->target && (!best || camera->Order >= best->Order)) best = camera;
    }
    return best;
}

void Camera::FilmTargets() {
    for (const Camera* camera : liveCameras) {
        if (camera->target) camera->Film(camera->target->NextPicture(), camera->target->GetPixels());
    }
}

Viewpoint Camera::GetViewpoint() const {
    const Transform* transform = GetTransform();
    const Vector3 position = transform->GetPosition();
    const Quaternion rotation = transform->GetRotation();
    // Compared bit for bit, so that the pose and angle are exactly those that working them out again would give.
    if (!worked.valid || !SameBits(worked.position, position) || !SameBits(worked.rotation, rotation)) {
        worked.position = position;
        worked.rotation = rotation;
        worked.pose = Affine::From(position, rotation, Vector3::One);
    }
    if (!worked.valid || !SameBits(worked.fieldOfView, FieldOfView)) {
        worked.fieldOfView = FieldOfView;
        worked.tanHalfAngle = std::tan(FieldOfView * Math::DegToRad / 2);
    }
    // Set only after both checks: set any earlier, the first call would compare the angle with a
    // value not yet worked out.
    worked.valid = true;
    return {.Pose = worked.pose,
            .Pixels = target ? target->GetPixels() : Vector2{Display::Width(), Display::Height()},
            .TanHalfAngle = worked.tanHalfAngle,
            .OrthographicSize = OrthographicSize,
            .Near = Near,
            .Far = Far};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    const Viewpoint view = GetViewpoint();
    // The scale of 1 leaves depth as it is: viewport (0.5, 0.25, 7) on 1920 by 1080 becomes (960,
    // 270, 7).
    return Vector3::Scale(view.WorldToViewport(point), Vector3::FromXY(view.Pixels, 1));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Vector2 pixels = GetViewpoint().Pixels;
    return {point.x / pixels.x, point.y / pixels.y, point.z};
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    return GetViewpoint().ViewportToRay(ScreenToViewportPoint(Vector3::FromXY(point)).XY());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    const Ray ray = ScreenPointToRay(point.XY());
    // The point's z is depth along the camera's forward, while the ray may slant. At 60 degrees
    // off forward the dot product of unit directions is 0.5, so depth 10 lies 20 along the ray.
    return ray.PointAt(point.z / Vector3::Dot(ray.Direction, GetTransform()->GetForward()));
}

bool Camera::IsPointVisible(Vector3 point) const {
    const auto [x, y, depth] = WorldToViewportPoint(point);
    // The edges count as visible. Neither Layers nor anything standing in front is considered.
    return x >= 0 && x <= 1 && y >= 0 && y <= 1 && depth >= Near && depth <= Far;
}

void Camera::Film(WorldPicture& picture, Vector2 pixels) const {
    Viewpoint view = GetViewpoint();
    // The picture's size replaces the viewpoint's own, so the caller decides the proportions of
    // what is filmed.
    view.Pixels = pixels;
    picture.Begin(view, Lighting::Current(), Background);
    for (Renderer* renderer : Renderer::Live()) {
        if (!renderer->DrawnByInterface && Layers.Contains(renderer->GetSceneObject()->GetLayer())) {
            renderer->Draw(picture);
        }
    }
}

void Lighting::Describe(TypeBuilder<Lighting> type) {
    type.Base<Component>().Fields(FIELD(Direction), FIELD(Sun), FIELD(Sky), FIELD(Bounce), FIELD(Rim));
}

Daylight Lighting::Current() {
    // The light enabled last wins; when it is disabled, the one enabled before it takes over
    // again.
    return liveLights.empty() ? Daylight() : *liveLights.back();
}

void Lighting::OnEnabled() {
    liveLights.push_back(this);
}

void Lighting::OnDisabled() {
    // The list holds plain pointers, so a light has to leave it before it is destroyed.
    std::erase(liveLights, this);
}

}  // namespace Quorvel
