#include "platform/toolkit/Traversal.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Layout.h"
#include "runtime/Guards.h"

namespace Quorvel {
namespace {

/// How far a list item's badges and glows may stick out of it, in canvas units.
constexpr float Overhang = 200;

void Inherit(Appearance& appearance, const RectTransform::Parts& parts) {
    if (const CanvasGroup* group = parts.Group; group && group->IsEnabled()) {
        appearance.Alpha *= Math::Clamp01(group->Alpha);
        appearance.Grey = std::max(appearance.Grey, group->Grey);
        appearance.CatchesTouches &= group->BlocksRaycasts;
    }
    if (parts.OwnCanvas) appearance.CatchesTouches &= parts.OwnCanvas->ReceivesInput;
    if (parts.Control && parts.Control->GreyWhenDisabled && parts.Control->LooksDisabled()) appearance.Grey = 1;
}

/// Takes world space to the screen so that a canvas in the world stands upright at its place, in perspective.
std::optional<Affine> FacingCamera(const RectTransform& canvas) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const Vector3 place = camera->WorldToScreenPoint(canvas.GetPosition());
    if (place.z < camera->Near) return {};
    const float pixelsPerMetre = Display::Height() / (2 * camera->GetViewpoint().HalfHeightAt(place.z));
    const float scale = std::abs(canvas.GetWorldScale().y) * pixelsPerMetre;
    return Affine::From(place.WithZ(0), {}, Vector3::One * scale) * canvas.GetLocalToWorld().Inverse();
}

class Traversal {
public:
    Traversal(TraversalFor purpose, const InterfaceVisitor& visit) : purpose(purpose), visit(visit) {}

    void Run(Canvas& canvas) {
        layer = &canvas;
        RectTransform& root = *RectTransform::Of(canvas);
        Appearance appearance{.Clip = Display::SafeArea()};
        for (const RectTransform* above = root.GetParentRect(); above; above = above->GetParentRect()) {
            if (above->GetParts().OwnCanvas && !above->GetParts().OwnCanvas->IsEnabled()) return;
            Inherit(appearance, above->GetParts());
        }
        if (!canvas.InWorld) return Enter(root, appearance, nullptr, false, nullptr);
        if (const auto view = FacingCamera(root)) Enter(root, appearance, &*view, false, nullptr);
    }

private:
    /// `view` takes world space to the screen, where the two differ. `parentWorld` is the parent's world values where
    /// they are worked out on the way and not kept: within one that moves often.
    void Enter(Transform& transform, Appearance appearance, const Affine* view, bool isListItem,
               const Affine* parentWorld) {
        if (!transform.GetSceneObject()->IsActiveSelf()) return;
        RectTransform* rect = RectTransform::Of(transform);
        // Kept world values under a rectangle that moves would each be marked stale again by its next move.
        const bool works = parentWorld || (rect && rect->MovesOften());
        const Affine worked = works ? transform.ComputeLocalToWorld(parentWorld) : Affine{};
        const Affine* own = works ? &worked : nullptr;
        if (!rect) return EnterChildren(transform, appearance, view, false, own);

        const Affine& world = own ? *own : rect->GetLocalToWorld();
        appearance.ToScreen = view ? *view * world : world;
        if (isListItem && appearance.Seen(rect->GetRect().Expanded(Overhang)).IsEmpty()) return;
        const RectTransform::Parts& parts = rect->GetParts();
        const Canvas* canvas = parts.OwnCanvas;
        if (canvas && canvas != layer && (!canvas->IsEnabled() || canvas->OverrideSorting)) return;

        Affine pressedView;
        if (const float scale = parts.Control && purpose == TraversalFor::Drawing ? parts.Control->GetDrawnScale() : 1;
            scale != 1) {
            const Vector3 center = appearance.ToScreen.TransformPoint(Vector3::FromXY(rect->GetRect().Center()));
            const Affine shrink = Affine::From(center * (1 - scale), {}, Vector3::One * scale);
            pressedView = view ? shrink * *view : shrink;
            view = &pressedView;
            appearance.ToScreen = shrink * appearance.ToScreen;
        }
        Inherit(appearance, parts);
        if (parts.Clipper && parts.Clipper->IsEnabled()) {
            appearance.Clip = appearance.Seen(parts.Clipper->Padding.Shrink(rect->GetRect()));
            if (appearance.Clip.IsEmpty()) return;
        }
        if (visit(*rect, appearance))
            EnterChildren(transform, appearance, view, parts.Arranger && parts.Arranger->IsEnabled(), own);
    }

    void EnterChildren(const Transform& parent, const Appearance& appearance, const Affine* view, bool isList,
                       const Affine* parentWorld) {
        for (const auto& child : parent.GetChildren()) Enter(*child, appearance, view, isList, parentWorld);
    }

    TraversalFor purpose;
    const InterfaceVisitor& visit;
    const Canvas* layer = nullptr;
};

}  // namespace

namespace {

/// The layers in drawing order, in a list that keeps its room from one walk to the next, unless a visitor goes over
/// the interface again meanwhile. Settles the layout first.
template <class Walk>
void WithLayers(const Walk& walk) {
    Canvas::FitAllToDisplay();
    Layout::Flush();

    static KeptList<Canvas*> kept;
    const auto lease = kept.Take();
    std::vector<Canvas*>& layers = lease.List();
    const auto& all = Canvas::All();
    layers.assign(all.begin(), all.end());
    std::erase_if(layers, [](const Canvas* canvas) { return !canvas->IsRoot() && !canvas->OverrideSorting; });
    // A stable insertion sort: the few layers need no buffer, which the library's stable sort takes from the heap.
    const auto order = [](const Canvas* canvas) {
        return std::tuple(!canvas->InWorld, canvas->SortingOrder, !canvas->IsRoot());
    };
    for (size_t i = 1; i < layers.size(); ++i) {
        for (size_t j = i; j > 0 && order(layers[j]) < order(layers[j - 1]); --j) std::swap(layers[j], layers[j - 1]);
    }
    walk(layers);
}

}  // namespace

void TraverseInterface(TraversalFor purpose, const InterfaceVisitor& visit) {
    WithLayers([&](const std::vector<Canvas*>& layers) {
        Traversal traversal(purpose, visit);
        for (Canvas* canvas : layers) traversal.Run(*canvas);
    });
}

void TraverseLayersFromTop(TraversalFor purpose, const InterfaceVisitor& visit, const std::function<bool()>& settled) {
    WithLayers([&](const std::vector<Canvas*>& layers) {
        Traversal traversal(purpose, visit);
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            traversal.Run(**layer);
            if (settled()) return;
        }
    });
}

}  // namespace Quorvel
