/*
 * Keeps root canvases as large as the display and lets groups hold the controls under them.
 * Enabling a canvas lists it and works out whether it is the outermost; that flag then decides
 * whether `FitToDisplay` touches its rectangle. A change of the display's size runs through the
 * same list, canvases before the objects that depend on them.
 */
#include "platform/toolkit/Canvas.h"

#include <algorithm>

#include "platform/scene/Display.h"
#include "platform/toolkit/GrowsOnWideScreens.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Plain pointers that own nothing: `OnDisabled` has to take a canvas out before it goes away.
std::vector<Canvas*> liveCanvases;

}  // namespace

void Canvas::Describe(TypeBuilder<Canvas> type) {
    type.Base<Behaviour>()
        .With(RequiredComponent{&TypeOf<RectTransform>()})
        .Fields(FIELD(SortingOrder), FIELD(OverrideSorting), FIELD(ReceivesInput), FIELD(ReferenceResolution),
                FIELD(InWorld));
}

Ref<Canvas> Canvas::Create(std::string name, int sortingOrder) {
    const Ref<Canvas> canvas = RectTransform::Create(std::move(name))->GetSceneObject()->AddComponent<Canvas>();
    canvas->SortingOrder = sortingOrder;
    return canvas;
}

const std::vector<Canvas*>& Canvas::All() {
    return liveCanvases;
}

void Canvas::FitAllToDisplay() {
    for (Canvas* canvas : liveCanvases) canvas->FitToDisplay();
    // Their size follows that of the canvas they stand on.
    GrowsOnWideScreens::FitAll();
}

Ref<Canvas> Canvas::GetRootCanvas() {
    // The list includes this canvas and runs upwards, so its last entry is the outermost.
    return FindAllInParents<Canvas>().back();
}

float Canvas::GetScaleFactor() {
    const Vector2 reference = isRoot ? ReferenceResolution : GetRootCanvas()->ReferenceResolution;
    // The smaller ratio wins: 2160 by 2880 pixels for 1080 by 1920 units give min(2, 1.5) = 1.5.
    // The floor keeps `FitToDisplay` from dividing by zero on a display without size.
    return std::max(1e-3f, std::min(Display::Width() / reference.x, Display::Height() / reference.y));
}

void Canvas::OnEnabled() {
    Cast<RectTransform>(GetTransform());
    liveCanvases.push_back(this);
    OnAncestryChanged();
}

void Canvas::OnDisabled() {
    std::erase(liveCanvases, this);
}

void Canvas::OnAncestryChanged() {
    const bool wasRoot = std::exchange(isRoot, GetRootCanvas() == this);
    RectTransform* rect = RectTransform::Of(*this);
    // A former root still has the display's size and scale, so it is stretched over its new parent
    // instead. A canvas that was nested from the start keeps the rectangle it was given.
    if (wasRoot && !isRoot && !InWorld) {
        rect->SetLocalScale(Vector3::One);
        rect->SetAnchors(Vector2::Zero, Vector2::One);
        rect->SetOffsets({}, {});
    }
    FitToDisplay();
}

void Canvas::FitToDisplay() {
    if (!isRoot || InWorld) return;
    RectTransform* rect = RectTransform::Of(*this);
    const Vector2 display{Display::Width(), Display::Height()};
    const float scale = GetScaleFactor();
    rect->SetAnchors({}, {});
    rect->SetSizeDelta(display / scale);
    rect->SetLocalScale(Vector3::One * scale);
    // The position is that of the pivot: on 1080 by 1920 pixels a centred pivot goes to (540,
    // 960), which puts the lower left corner at the origin.
    rect->SetPosition(Vector3::FromXY(Vector2::Scale(display, rect->GetPivot())));
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup> type) {
    type.Base<Component>().Fields(FIELD(Alpha), FIELD(BlocksRaycasts), FIELD(Interactable), FIELD(Grey));
}

bool CanvasGroup::HoldsTouchesOf(const SceneNode& node) {
    const auto holds = [](const CanvasGroup& group) { return !group.Interactable && group.IsEnabled(); };
    return node.AnyInParents<CanvasGroup>(holds);
}

void Mask::Describe(TypeBuilder<Mask> type) {
    type.Base<Component>().Fields(FIELD(Padding));
}

}  // namespace Quorvel
