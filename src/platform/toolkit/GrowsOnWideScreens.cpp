#include "platform/toolkit/GrowsOnWideScreens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

std::vector<GrowsOnWideScreens*> livePages;

Rect Union(Rect a, Rect b) {
    return Rect::FromMinMax(Vector2::Min(a.Min(), b.Min()), Vector2::Max(a.Max(), b.Max()));
}

Rect Moved(Rect rect, Vector3 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

}  // namespace

void GrowsOnWideScreens::Describe(TypeBuilder<GrowsOnWideScreens> type) {
    type.Base<Behaviour>().Fields(FIELD(page));
}

float GrowsOnWideScreens::ScaleFor(Vector2 screen, float referenceWidth, Rect page) {
    const float wider = screen.x / referenceWidth;
    if (wider <= 1) return 1;
    const float halfWidth = std::max({-page.x, page.x + page.width, 1.0f});
    const float halfHeight = std::max({-page.y, page.y + page.height, 1.0f});
    const float fits = std::min((screen.x / 2 - Margin) / halfWidth, (screen.y / 2 - Margin) / halfHeight);
    return std::max(1.0f, std::min(wider, fits));
}

Rect GrowsOnWideScreens::PageExtent(const RectTransform& root) const {
    Rect extent = page->GetRect();
    for (const auto& child : page->GetChildren()) {
        const RectTransform* rect = RectTransform::Of(*child);
        if (rect && child->GetSceneObject()->IsActiveSelf())
            extent = Union(extent, Moved(rect->GetRect(), rect->GetLocalPosition()));
    }
    // From the root's pivot to its centre.
    const Vector2 centre = Vector2::Scale(Vector2{0.5f, 0.5f} - root.GetPivot(), root.GetSize());
    return Moved(extent, page->GetLocalPosition() - Vector3::FromXY(centre));
}

void GrowsOnWideScreens::FitAll() {
    for (GrowsOnWideScreens* page : livePages) page->Fit();
}

void GrowsOnWideScreens::OnEnabled() {
    // The reference does not change, and a look-up of the root canvas takes from the heap.
    if (const Ref<Canvas> canvas = FindInParents<Canvas>())
        referenceWidth = canvas->GetRootCanvas()->ReferenceResolution.x;
    livePages.push_back(this);
    Fit();
}

void GrowsOnWideScreens::OnDisabled() {
    std::erase(livePages, this);
}

void GrowsOnWideScreens::OnLateUpdate() {
    // The page may have grown or shrunk with its content.
    Fit();
}

void GrowsOnWideScreens::Fit() {
    RectTransform* root = RectTransform::Of(*this);
    const RectTransform* parent = root ? root->GetParentRect() : nullptr;
    if (!page || !parent || referenceWidth <= 0) return;
    // Only a root that stretches over the screen is laid out as on a smaller one.
    if (root->GetAnchorMin() != Vector2::Zero || root->GetAnchorMax() != Vector2::One) return;
    if (!authoredSizeDelta) authoredSizeDelta = root->GetSizeDelta();
    const Vector2 screen = parent->GetSize();
    const float scale = ScaleFor(screen, referenceWidth, PageExtent(*root));
    // Shrunk by the scale, the root covers what it covered once it is scaled.
    const Vector2 sizeDelta = (screen + *authoredSizeDelta) / scale - screen;
    if (std::abs(root->GetLocalScale().x - scale) < 1e-4f && Vector2::Distance(root->GetSizeDelta(), sizeDelta) < 0.01f)
        return;
    root->SetSizeDelta(sizeDelta);
    root->SetLocalScale({scale, scale, 1});
}

}  // namespace Quorvel
