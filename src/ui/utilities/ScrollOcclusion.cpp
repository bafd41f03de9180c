/*
 * Hides the items of a scroll view that lie outside a band about the middle of the view, and shows
 * those inside it. Init finds the scroll view, gathers the layout components to freeze and
 * subscribes OnScroll. The first scroll settles and freezes the layout, and scrolls after it just
 * switch items on and off. SetDirty leaves a mark that OnLateUpdate takes up: it collects the
 * items anew, shows them and thaws the layout, so that the next scroll freezes it again.
 */
#include "ui/utilities/ScrollOcclusion.h"

#include <algorithm>
#include <utility>

#include "framework/logging/Log.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void UI_ModifiedScrollRectOcclusion::Describe(TypeBuilder<UI_ModifiedScrollRectOcclusion> type) {
    type.Base<Behaviour>().Fields(FIELD(contentAreas), FIELD(InitByUser), FIELD(layoutGroups),
                                  FIELD(contentSizeFitters), FIELD(manualDisableMarginY), FIELD(manualDisableMarginX));
}

void UI_ModifiedScrollRectOcclusion::OnCreated() {
    if (!InitByUser) Init();
}

void UI_ModifiedScrollRectOcclusion::Init() {
    if (scrollView) {
        Log::Error(
            "Control already initialized\nYou have to enable the InitByUser setting on the control in order to use "
            "Init() when running");
        return;
    }
    scrollView = GetComponent<ScrollView>();
    if (!scrollView) return Log::Error("UI_ScrollRectOcclusion => No ScrollRect component found");

    // A template that fills either list turns the search off for both.
    if (layoutGroups.empty() && contentSizeFitters.empty()) {
        // Those of each area and of every rectangle between it and the scroll view's content: one left running above
        // an area would size the frozen area anew from the items still shown, and move the others.
        const Ref<RectTransform> content = scrollView->GetContent();
        for (const auto& area : contentAreas) {
            for (Ref<Transform> at = area; at; at = at->GetParent()) {
                const auto group = at->GetComponent<LayoutGroup>();
                const auto fitter = at->GetComponent<SizeFitter>();
                // Areas may share ancestors, so a component already listed is skipped.
                if (group && std::ranges::count(layoutGroups, group) == 0) layoutGroups.push_back(group);
                if (fitter && std::ranges::count(contentSizeFitters, fitter) == 0) contentSizeFitters.push_back(fitter);
                // Tested after the lookups, so the content's own group and fitter are gathered
                // too.
                if (at == content || at == GetTransform()) break;
            }
        }
    }
    scrollView->ValueChanged.Add(this, &UI_ModifiedScrollRectOcclusion::OnScroll);
    CollectItems();
}

// The first call needs InitByUser on. With it off, OnCreated has already run Init, and this call
// would end in its error.
void UI_ModifiedScrollRectOcclusion::Refill() {
    if (std::exchange(filled, true)) {
        SetDirty();
        return;
    }
    Init();
}

void UI_ModifiedScrollRectOcclusion::OnScroll() {
    // While a reset is pending the item list may be out of date, so scrolls are ignored until
    // OnLateUpdate has rebuilt it.
    if (reset || !scrollView) return;
    if (!isLayoutFrozen) {
        // Pending layout must be applied before the freeze, or the items would stay at stale
        // places.
        Layout::Flush();
        disableMargin = VisibleBand();
        SetLayoutEnabled(false);
    }
    const Affine toView = GetTransform()->GetLocalToWorld().Inverse();
    // The band lies about the middle of the view, wherever its pivot is.
    const Vector2 middle = RectTransform::Of(*this)->GetRect().Center();
    for (const auto& item : items) {
        // An item destroyed since it was collected leaves an empty reference.
        if (!item) continue;
        // One point of the item is tested, not its edges. With a vertical margin of 500, an item
        // 620 from the middle is hidden and one at 480 is shown.
        const Vector2 place = toView.TransformPoint(item->GetPosition()).XY() - middle;
        const bool outside = (scrollView->Vertical && std::abs(place.y) > disableMargin.y) ||
                             (scrollView->Horizontal && std::abs(place.x) > disableMargin.x);
        item->GetSceneObject()->SetActive(!outside);
    }
}

void UI_ModifiedScrollRectOcclusion::OnLateUpdate() {
    if (!std::exchange(reset, false)) return;
    CollectItems();
    // The items show before the layout is enabled, so that it arranges the whole list.
    for (const auto& item : items) item->GetSceneObject()->SetActive(true);
    SetLayoutEnabled(true);
}

void UI_ModifiedScrollRectOcclusion::CollectItems() {
    items.clear();
    for (const auto& area : contentAreas) {
        for (const auto& child : area->GetChildren()) {
            const auto item = As<RectTransform>(child);
            if (item && std::ranges::count(ExcludedItems, item) == 0) items.push_back(item);
        }
    }
}

void UI_ModifiedScrollRectOcclusion::SetLayoutEnabled(bool enabled) {
    for (const auto& fitter : contentSizeFitters) fitter->SetEnabled(enabled);
    for (const auto& group : layoutGroups) group->SetEnabled(enabled);
    isLayoutFrozen = !enabled;
}

Vector2 UI_ModifiedScrollRectOcclusion::VisibleBand() const {
    const Vector2 half = RectTransform::Of(*this)->GetSize() / 2;
    const Vector2 item = !items.empty() && items.front() ? items.front()->GetSizeDelta() : Vector2::Zero;
    return {manualDisableMarginX + half.x + item.x > 0 ? manualDisableMarginX : item.x,
            manualDisableMarginY + half.y > 0 ? manualDisableMarginY : item.y};
}

}  // namespace Quorvel
