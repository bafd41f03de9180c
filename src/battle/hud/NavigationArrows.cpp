/*
 * Gives each tracked id an arrow and sets it near the screen's edge, turned towards its entity.
 * UpdateVisibility drives it: the arrow comes from activeArrows, else from the free list, else
 * from the template. Death sends it back to the free list, while coming into view only hides it.
 * Otherwise Place finds the edge point on the line from the centre to the target, and ClearOfHud
 * shifts that point inwards past the HUD. Prepare can fill the free list beforehand, and Clear
 * destroys the free and the held arrows alike.
 */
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
    // Each axis narrows the stretch of the ray that lies inside the box. If both axes are skipped
    // below, as for a zero direction, near stays infinite and the final check returns none.
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of sides never crosses them, so it misses unless it already
        // runs between them. Skipping the axis also avoids dividing by almost zero.
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
            continue;
        }
        float first = (min[axis] - origin[axis]) / direction[axis];
        float second = (max[axis] - origin[axis]) / direction[axis];
        // With a negative direction the max side is met first, so the two are swapped to keep
        // first as the entry.
        if (first > second) std::swap(first, second);
        near = std::max(near, first);
        far = std::min(far, second);
    }
    if (near > far || !std::isfinite(near)) return std::nullopt;
    return near;
}

/// How far along the direction the point leaves the rectangle that holds it.
float ExitDistance(Vector2 point, Vector2 direction, Rect rect) {
    // Only the side that the direction heads for counts on each axis, and the nearer of the two
    // wins. A zero direction would leave this infinite.
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 1e-6f) exit = std::min(exit, (rect.Max()[axis] - point[axis]) / direction[axis]);
        if (direction[axis] < -1e-6f) exit = std::min(exit, (rect.Min()[axis] - point[axis]) / direction[axis]);
    }
    return exit;
}

}  // namespace

void NavigationArrow::Describe(TypeBuilder<NavigationArrow> type) {
    type.Base<Behaviour>();
}

void NavigationArrow::SetType(EntityType type) {
    // currentType starts as none, so the first call gets past this and switches the children.
    // Later calls with the same kind cost nothing.
    if (currentType == type) return;
    const auto transform = GetTransform();
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        transform->GetChild(i)->GetSceneObject()->SetActive(i == static_cast<int>(type));
    }
    currentType = type;
}

void NavigationArrows::Describe(TypeBuilder<NavigationArrows> type) {
    type.Base<Behaviour>().Fields(FIELD(screenOffset), FIELD(arrowTemplate), FIELD(keepClearOf));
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
        // A fresh arrow is inactive and has no type yet; UpdateVisibility sets both when it is to
        // be shown.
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
    // Room for that many ids now means that tracking them causes no rehash during the battle.
    activeArrows.reserve(count);
}

void NavigationArrows::UpdateVisibility(int32_t id, bool isVisible, bool isAlive, Vector3 worldPosition,
                                        EntityType type) {
    const auto arrow = ArrowFor(id);
    // The arrow must be hidden before it is freed, since nothing reaches it through the id once
    // the entry is erased. A dead id that held none borrows one and returns it in the same call.
    if (!isAlive) {
        arrow->GetSceneObject()->SetActive(false);
        arrows.push_back(arrow);
        activeArrows.erase(id);
        return;
    }
    if (isVisible) {
        // The id keeps its arrow while the entity is in view, so leaving the screen again needs no
        // trip to the free list.
        arrow->GetSceneObject()->SetActive(false);
        return;
    }
    arrow->SetType(type);
    arrow->GetSceneObject()->SetActive(true);
    // There may have been no main camera when this was enabled, so it is looked up again until one
    // is found.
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
    // This runs from the target to the centre, so the ray starts inside the box and its entry lies
    // behind it, on the target's side. With a box 0 to 1000 wide, the centre at 500 and a target
    // at 1500 level with it, the direction is (-1, 0) and the distance -500. A screenOffset of 40
    // makes that -460, which puts the edge point at 960, 40 inside the border.
    Vector2 direction{centre.x - target.x, centre.y - target.y};
    const float length = direction.Length();
    // A target on the centre has no direction; NearIntersection then gives none and the arrow
    // stays where it was.
    direction = length <= 0.00001f ? Vector2{0, 0} : direction / length;
    const auto distance = NearIntersection({centre.x, centre.y}, direction, min, max);
    if (!distance) return;
    const Vector2 edge = Vector2{centre.x, centre.y} + direction * (*distance + screenOffset);
    const auto transform = arrow.GetTransform();
    // Half the diagonal: whichever way the arrow turns, it stays within that of its centre.
    float halfExtent = 0;
    if (const RectTransform* rect = RectTransform::Of(*arrow.GetSceneObject())) {
        const auto own = rect->GetWorldCorners();
        halfExtent = Vector2::Distance({own[0].x, own[0].y}, {own[2].x, own[2].y}) / 2;
    }
    const Vector2 at = ClearOfHud(edge, direction, halfExtent);
    transform->SetPosition({at.x, at.y, 0});
    // The looks point up; turn them towards the target within the screen.
    const Vector2 towards = target - at;
    // A target straight above gives 90 - 90 = 0, the look unturned; one straight to the right
    // gives -90.
    const float degrees = std::atan2(towards.y, towards.x) * 180 / 3.14159265f - 90;
    transform->SetEulerAngles({0, 0, degrees});
}

Vector2 NavigationArrows::ClearOfHud(Vector2 point, Vector2 inwards, float halfExtent) const {
    if (inwards.LengthSquared() == 0) return point;
    const Vector3 centre = GetTransform()->GetPosition();
    // It keeps to its side of the screen: past the centre it would point the wrong way.
    float room = Vector2::Distance(point, {centre.x, centre.y});
    // Each step leaves one rectangle behind for good, so as many passes as there are rectangles settle it.
    for (size_t pass = 0; pass <= keepClearOf.size(); ++pass) {
        bool moved = false;
        for (const auto& part : keepClearOf) {
            if (!part || !part->GetSceneObject()->IsActiveInHierarchy()) continue;
            const Rect shown = part->GetScreenRect();
            if (shown.IsEmpty()) continue;
            // Growing the rectangle by the arrow's half extent lets the arrow be tested as a
            // single point.
            const Rect keepOut = shown.Expanded(halfExtent);
            if (!keepOut.Contains(point)) continue;
            // The extra 0.5 carries the point beyond the border, so that this rectangle no longer
            // contains it. At x 960, heading left, in a keepOut from 900 to 1000, the step is 60.5
            // and the point lands at 899.5. The cap by room stops it at the centre, even if
            // something still covers that spot.
            const float step = std::min(ExitDistance(point, inwards, keepOut) + 0.5f, room);
            point = point + inwards * step;
            room -= step;
            moved = true;
        }
        if (!moved || room <= 0) break;
    }
    return point;
}

void NavigationArrows::Clear() {
    // Held arrows join the free ones first, so that one loop destroys them all.
    for (auto& [id, arrow] : activeArrows) arrows.push_back(arrow);
    activeArrows.clear();
    for (const auto& arrow : arrows) {
        if (arrow) Destroy(arrow->GetSceneObject());
    }
    arrows.clear();
}

}  // namespace Tarnwick
