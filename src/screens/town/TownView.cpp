/*
 * Moves the town content between two fixed poses, each a scale paired with the anchored position
 * of a marker, and hands the widgets' rectangles to the snapping scroll. SetZoomed jumps to a pose
 * and switches the scroll along with it, while PlayZoomOutAnimation starts from the close pose,
 * whatever the current one is, and enables the scroll last. The parts are optional: a method whose
 * part is unset leaves that step out.
 */
#include "screens/town/TownView.h"

#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "screens/town/ScrollRectSnap.h"
#include "screens/town/detail/BuildingWidget.h"
#include "ui/utilities/ScrollOcclusion.h"

namespace Tarnwick {

namespace {

constexpr float CenteringDuration = 0.2f;

Ref<RectTransform> RectOf(const Ref<BuildingWidget>& widget) {
    return widget ? As<RectTransform>(widget->GetTransform()) : nullptr;
}

}  // namespace

void TownView::Describe(TypeBuilder<TownView> type) {
    type.Base<Behaviour>().Fields(FIELD(townContent), FIELD(zoomedOutPosition), FIELD(zoomedInPosition),
                                  FIELD(zoomedInScale), FIELD(zoomedOutScale), FIELD(zoomAnimDuration),
                                  FIELD(ScrollRect), FIELD(RewardsOcclusion));
}

void TownView::SetZoomed(bool zoomedIn) {
    if (!townContent) return;
    if (ScrollRect) ScrollRect->SetEnabled(!zoomedIn);
    const float scale = zoomedIn ? zoomedInScale : zoomedOutScale;
    townContent->SetLocalScale({scale, scale, scale});
    // Without a marker the scale still changes and the content stays where it is.
    const auto& marker = zoomedIn ? zoomedInPosition : zoomedOutPosition;
    if (marker) townContent->SetAnchoredPosition(marker->GetAnchoredPosition());
}

Task<> TownView::PlayZoomOutAnimation() {
    if (!townContent || !zoomedInPosition || !zoomedOutPosition) co_return;
    // Holds the view until the coroutine ends, since the lines after the waits use its fields.
    const Ref<TownView> self(this);
    townContent->SetLocalScale({zoomedInScale, zoomedInScale, zoomedInScale});
    townContent->SetAnchoredPosition(zoomedInPosition->GetAnchoredPosition());
    Tweens::Kill(townContent);
    const auto scaling = Tweens::Scale(townContent, zoomedOutScale, zoomAnimDuration).Eased(Ease::InOutQuad);
    const auto moving = Tweens::AnchoredMove(townContent, zoomedOutPosition->GetAnchoredPosition(), zoomAnimDuration)
                            .Eased(Ease::InOutQuad);
    // Both tweens already run side by side, so waiting for them in turn takes one duration, not
    // two.
    co_await scaling.ToTask();
    co_await moving.ToTask();
    if (ScrollRect) ScrollRect->SetEnabled(true);
}

Task<> TownView::CenterTo(Ref<BuildingWidget> widget) {
    if (!ScrollRect) co_return;
    co_await ScrollRect->SnapTo(RectOf(widget), CenteringDuration, Ease::OutCubic, true);
}

void TownView::SetupBuildings(const std::vector<Ref<BuildingWidget>>& widgets) {
    if (!ScrollRect) return;
    std::vector<Ref<RectTransform>> rects;
    for (const auto& widget : widgets) {
        // A null widget, or one whose transform is no RectTransform, is left out, so the scroll
        // gets no null entries.
        if (auto rect = RectOf(widget)) rects.push_back(std::move(rect));
    }
    ScrollRect->SetSnappableChildren(rects);
}

void TownView::InitBuildingsOcclusion() {
    if (RewardsOcclusion) RewardsOcclusion->Refill();
}

}  // namespace Tarnwick
