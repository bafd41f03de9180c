#include "platform/toolkit/StandsClearOfPanels.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Traversal.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Below this a window that fades away no longer counts.
constexpr float SeenAlpha = 0.05f;

bool IsWithin(const Transform& transform, const Transform& ancestor) {
    for (const Transform* at = &transform; at; at = at->GetParent().Get()) {
        if (at == &ancestor) return true;
    }
    return false;
}

Rect Union(Rect a, Rect b) {
    return Rect::FromMinMax(Vector2::Min(a.Min(), b.Min()), Vector2::Max(a.Max(), b.Max()));
}

/// The panel and its direct children as they show on the screen.
Rect PanelOf(const RectTransform& panel, const Appearance& appearance) {
    Rect bounds = BoundsOf(panel.GetRect(), appearance.ToScreen);
    for (const auto& child : panel.GetChildren()) {
        const RectTransform* rect = RectTransform::Of(*child);
        if (rect && child->GetSceneObject()->IsActiveSelf()) bounds = Union(bounds, rect->GetScreenRect());
    }
    return bounds;
}

/// The panel drawn last under the notice's own canvas, and the controls on the screen from the window that holds it on.
struct Window {
    Rect Panel;
    std::vector<Rect> Controls;
};

std::optional<Window> TopWindowUnder(const RectTransform& notice) {
    const Ref<Canvas> canvas = notice.FindInParents<Canvas>();
    if (!canvas) return std::nullopt;
    const Transform& layer = *canvas->GetRootCanvas()->GetTransform();
    // Controls drawn before the window's own object lie under its shade, and take no touch while it shows.
    std::unordered_map<const RectTransform*, int32_t> order;
    std::vector<std::pair<int32_t, Rect>> controls;
    std::optional<Rect> panel;
    int32_t windowStart = 0;
    bool reached = false;
    TraverseInterface(TraversalFor::Drawing, [&](RectTransform& rect, const Appearance& appearance) {
        if (reached || IsWithin(rect, layer)) {
            reached = reached || &rect == &layer;
            return false;
        }
        const auto index = static_cast<int32_t>(order.size());
        order.emplace(&rect, index);
        if (appearance.Alpha < SeenAlpha) return true;
        if (rect.GetParts().Control && appearance.CatchesTouches)
            controls.emplace_back(index, appearance.Seen(rect.GetRect()));
        if (rect.GetComponent<NoticesStandClear>()) {
            panel = PanelOf(rect, appearance);
            const auto parent = order.find(rect.GetParentRect());
            windowStart = parent == order.end() ? index : parent->second;
        }
        return true;
    });
    if (!panel) return std::nullopt;
    Window window{*panel, {}};
    for (const auto& [index, control] : controls) {
        if (index >= windowStart && !control.IsEmpty()) window.Controls.push_back(control);
    }
    return window;
}

}  // namespace

void NoticesStandClear::Describe(TypeBuilder<NoticesStandClear> type) {
    type.Base<Component>();
}

void StandsClearOfPanels::Describe(TypeBuilder<StandsClearOfPanels> type) {
    type.Base<Behaviour>();
}

float StandsClearOfPanels::ShiftClearOf(Rect notice, Rect panel, const std::vector<Rect>& controls, Rect screen,
                                        float gap) {
    if (!notice.Overlaps(panel)) return 0;
    // Beside the panel or beside one of the controls: each place is as near the notice's own as such a side allows.
    std::vector<float> shifts{0, panel.y - gap - notice.Max().y, panel.Max().y + gap - notice.y};
    for (const Rect& control : controls) {
        shifts.push_back(control.y - gap - notice.Max().y);
        shifts.push_back(control.Max().y + gap - notice.y);
    }
    // A place beside the panel comes first, then the nearest.
    std::optional<std::pair<bool, float>> best;
    float bestShift = 0;
    for (const float shift : shifts) {
        Rect moved = notice;
        moved.y += shift;
        if (moved.y < screen.y + gap || moved.Max().y > screen.Max().y - gap) continue;
        if (std::ranges::any_of(controls, [&](Rect control) { return control.Overlaps(moved); })) continue;
        const std::pair rank{moved.Overlaps(panel), std::abs(shift)};
        if (best && !(rank < *best)) continue;
        best = rank;
        bestShift = shift;
    }
    return bestShift;
}

void StandsClearOfPanels::OnEnabled() {
    if (!home) home = RectTransform::Of(*this)->GetAnchoredPosition();
}

void StandsClearOfPanels::OnLateUpdate() {
    RectTransform& notice = *RectTransform::Of(*this);
    const RectTransform* parent = notice.GetParentRect();
    if (!parent || !home) return;
    notice.SetAnchoredPosition(*home);
    const std::optional<Window> window = TopWindowUnder(notice);
    if (!window) return;

    // The notice as it stands once its own showing has ended: its scale may be animated, that of its parent is not.
    const Vector3 origin = parent->TransformPoint(notice.GetLocalPosition());
    const Vector3 unit = parent->TransformPoint(notice.GetLocalPosition() + Vector3{1, 1, 0}) - origin;
    const Rect local = notice.GetRect();
    const Rect seen{origin.x + local.x * unit.x, origin.y + local.y * unit.y, local.width * unit.x,
                    local.height * unit.y};
    const float pixels = Gap * std::abs(unit.y);
    const float shift = ShiftClearOf(seen, window->Panel, window->Controls, Display::SafeArea(), pixels);
    if (shift != 0) notice.SetAnchoredPosition(*home + Vector2{0, shift / unit.y});
}

}  // namespace Quorvel
