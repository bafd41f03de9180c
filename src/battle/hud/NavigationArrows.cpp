#include "battle/hud/NavigationArrows.h"

#include <cmath>
#include <limits>

#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// The distance along the ray to where it enters the box; negative when it starts inside. None when it misses.
std::optional<float> NearIntersection(Vector2 origin, Vector2 direction, Vector2 min, Vector2 max) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
            continue;
        }
        float first = (min[axis] - origin[axis]) / direction[axis];
        float second = (max[axis] - origin[axis]) / direction[axis];
        if (first > second) std::swap(first, second);
        near = std::max(near, first);
        far = std::min(far, second);
    }
    if (near > far || !std::isfinite(near)) return std::nullopt;
    return near;
}

}  // namespace

void NavigationArrow::Describe(TypeBuilder<NavigationArrow> type) {
    type.Base<Behaviour>();
}

void NavigationArrow::SetType(EntityType type) {
    if (currentType == type) return;
    const auto transform = GetTransform();
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        transform->GetChild(i)->GetSceneObject()->SetActive(i == static_cast<int>(type));
    }
    currentType = type;
}

void NavigationArrows::Describe(TypeBuilder<NavigationArrows> type) {
    type.Base<Behaviour>().Fields(FIELD(screenOffset), FIELD(arrowTemplate));
}

void NavigationArrows::OnEnabled() {
    mainCamera = Camera::Main();
    rectTransform = GetComponent<RectTransform>();
    activeArrows.clear();
    arrows.clear();
}

Ref<NavigationArrow> NavigationArrows::ArrowOf(int32_t id) const {
    const auto found = activeArrows.find(id);
    return found == activeArrows.end() ? nullptr : found->second;
}

Ref<NavigationArrow> NavigationArrows::ArrowFor(int32_t id) {
    if (const auto held = ArrowOf(id)) return held;
    Ref<NavigationArrow> arrow;
    if (!arrows.empty()) {
        arrow = arrows.back();
        arrows.pop_back();
    } else {
        arrow = MakeArrow();
    }
    activeArrows[id] = arrow;
    return arrow;
}

Ref<NavigationArrow> NavigationArrows::MakeArrow() {
    const auto object = Assets::Instantiate(arrowTemplate, GetTransform());
    const auto arrow = object->GetComponent<NavigationArrow>();
    object->SetActive(false);
    return arrow;
}

void NavigationArrows::Prepare(size_t count) {
    while (arrows.size() < count) arrows.push_back(MakeArrow());
    activeArrows.reserve(count);
}

void NavigationArrows::UpdateVisibility(int32_t id, bool isVisible, bool isAlive, Vector3 worldPosition,
                                        EntityType type) {
    const auto arrow = ArrowFor(id);
    if (!isAlive) {
        arrow->GetSceneObject()->SetActive(false);
        arrows.push_back(arrow);
        activeArrows.erase(id);
        return;
    }
    if (isVisible) {
        arrow->GetSceneObject()->SetActive(false);
        return;
    }
    arrow->SetType(type);
    arrow->GetSceneObject()->SetActive(true);
    if (!mainCamera) mainCamera = Camera::Main();
    if (!mainCamera) return;
    const Vector3 screen = mainCamera->WorldToScreenPoint(worldPosition);
    Place(*arrow, {screen.x, screen.y});
}

void NavigationArrows::Place(NavigationArrow& arrow, Vector2 target) const {
    if (!rectTransform) return;
    const auto corners = rectTransform->GetWorldCorners();
    const Vector2 min{corners[0].x, corners[0].y};
    const Vector2 max{corners[2].x, corners[2].y};
    const Vector3 centre = GetTransform()->GetPosition();
    Vector2 direction{centre.x - target.x, centre.y - target.y};
    const float length = direction.Length();
    direction = length <= 0.00001f ? Vector2{0, 0} : direction / length;
    const auto distance = NearIntersection({centre.x, centre.y}, direction, min, max);
    if (!distance) return;
    const Vector2 edge = Vector2{centre.x, centre.y} + direction * (*distance + screenOffset);
    const auto transform = arrow.GetTransform();
    transform->SetPosition({edge.x, edge.y, 0});
    // The looks point up; turn them towards the target within the screen.
    const Vector2 towards = target - edge;
    const float degrees = std::atan2(towards.y, towards.x) * 180 / 3.14159265f - 90;
    transform->SetEulerAngles({0, 0, degrees});
}

void NavigationArrows::Clear() {
    for (auto& [id, arrow] : activeArrows) arrows.push_back(arrow);
    activeArrows.clear();
    for (const auto& arrow : arrows) {
        if (arrow) Destroy(arrow->GetSceneObject());
    }
    arrows.clear();
}

}  // namespace Tarnwick
