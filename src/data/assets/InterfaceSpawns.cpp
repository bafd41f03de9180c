/*
 * The first spawn finds no MadePlacement on the object, so it adds one and notes the rectangle in
 * it; a later spawn finds the component and writes the noted values back. The component's presence
 * is thus the only mark of a first spawn.
 */
#include "data/assets/InterfaceSpawns.h"

#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void MadePlacement::Describe(TypeBuilder<MadePlacement> type) {
    type.Base<Component>().Fields(FIELD(anchorMin), FIELD(anchorMax), FIELD(pivot), FIELD(sizeDelta),
                                  FIELD(anchoredPosition), FIELD(scale));
}

void MadePlacement::Note(const RectTransform& rect) {
    anchorMin = rect.GetAnchorMin();
    anchorMax = rect.GetAnchorMax();
    pivot = rect.GetPivot();
    sizeDelta = rect.GetSizeDelta();
    anchoredPosition = rect.GetAnchoredPosition();
    scale = rect.GetLocalScale();
}

void MadePlacement::Restore(RectTransform& rect) const {
    const RectTransform* parent = rect.GetParentRect();
    const LayoutGroup* arranger = parent ? parent->GetParts().Arranger : nullptr;
    // An enabled LayoutGroup on the parent decides the place of a rectangle that is not free, so
    // the noted values would work against it. With the group disabled or absent they are written
    // back.
    if (!rect.IsFree() && arranger && arranger->IsEnabled()) return;
    rect.SetLocalScale(scale);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
}

namespace Detail {

void PlaceAsMade(Poolable& spawned) {
    RectTransform* rect = RectTransform::Of(spawned);
    if (!rect) return;
    if (const auto made = spawned.GetComponent<MadePlacement>()) {
        made->Restore(*rect);
    } else {
        spawned.GetSceneObject()->AddComponent<MadePlacement>()->Note(*rect);
    }
}

}  // namespace Detail

}  // namespace Quorvel
