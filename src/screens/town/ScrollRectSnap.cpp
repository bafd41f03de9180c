/*
 * Keeps a horizontal scroll resting on one of a sorted list of children. Measuring turns each
 * child's x into a scroll position from 0 to 1 and stores the upper bound up to which that child
 * counts as selected. Each late update picks the child from the current position, reports a
 * change, and starts a snap tween once the content is slow and not dragged. SnapTo takes the same
 * tween path on request, and a drag cancels whichever tween is running.
 */
#include "screens/town/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

/// Below this speed, in units a second, a content that is let go of snaps to the nearest child.
constexpr float SnapVelocity = 300;
constexpr float RestingSnapDuration = 0.35f;

bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

/// A child that was destroyed is no selection at all: it is neither reported nor compared as one.
Ref<RectTransform> Alive(const Ref<RectTransform>& child) {
    return child ? child : nullptr;
}

}  // namespace

void ScrollRectSnap::Describe(TypeBuilder<ScrollRectSnap> type) {
    type.Base<ScrollView>();
}

float ScrollRectSnap::ScaledContentWidth() const {
    const auto content = GetContent();
    return content ? content->GetRect().width * content->GetLocalScale().x : 0;
}

void ScrollRectSnap::Initialize() {
    const float viewportWidth = GetViewport()->GetRect().width;
    const float contentWidth = ScaledContentWidth();
    // For a view 800 wide and content 2000 wide, the scrollable length is 1200 and the start is
    // 400, the x that is centred when the scroll is at 0.
    contentScrollableLength = std::max(0.0f, contentWidth - viewportWidth);
    contentScrollableStart = viewportWidth * 0.5f;
    measuredContentWidth = contentWidth;
    measuredViewportWidth = viewportWidth;
}

void ScrollRectSnap::KeepMeasured() {
    if (snappableChildren.empty()) return;
    // Exact comparison works here because the stored widths came from the same calculation, so an
    // unchanged layout gives the same values.
    if (ScaledContentWidth() == measuredContentWidth && GetViewport()->GetRect().width == measuredViewportWidth) return;
    Initialize();
    MeasureChildren();
}

float ScrollRectSnap::NormalizedSnapPosition(const RectTransform& child) const {
    // A content no wider than the view cannot move: every child is then where it rests.
    if (contentScrollableLength <= 0) return 0;
    const auto content = GetContent();
    const float scale = content ? content->GetLocalScale().x : 1;
    // With length 1200 and start 400, a child at x = 1000 and scale 1 gives 600 / 1200 = 0.5. A
    // child at x = 100 would give a negative position and is clamped to 0, so it rests off centre
    // at the edge.
    const float position = (child.GetAnchoredPosition().x * scale - contentScrollableStart) / contentScrollableLength;
    return std::clamp(position, 0.0f, 1.0f);
}

void ScrollRectSnap::SetSnappableChildren(const std::vector<Ref<RectTransform>>& children) {
    Initialize();
    snappableChildren.clear();
    std::vector<Ref<RectTransform>> ordered;
    for (const auto& child : children) {
        if (child) ordered.push_back(child);
    }
    // GetCurrentChild takes the first bound that fits, so the children must run from left to
    // right.
    std::ranges::stable_sort(ordered, {}, [](const Ref<RectTransform>& child) { return child->GetLocalPosition().x; });
    for (auto& child : ordered) snappableChildren.push_back({std::move(child), 0});
    MeasureChildren();
}

void ScrollRectSnap::MeasureChildren() {
    for (size_t k = 0; k < snappableChildren.size(); ++k) {
        const float here = NormalizedSnapPosition(*snappableChildren[k].Child);
        const float next = k + 1 < snappableChildren.size() ? NormalizedSnapPosition(*snappableChildren[k + 1].Child)
                                                            : std::numeric_limits<float>::max();
        // The bound lies halfway to the next child: neighbours at 0.2 and 0.6 meet at 0.4. The
        // last child's bound is huge, so it takes every position after the one before it.
        snappableChildren[k].MaxNormalizedPosition = (here + next) * 0.5f;
    }
}

Ref<RectTransform> ScrollRectSnap::GetCurrentChild(float normalizedPosition) const {
    for (const auto& entry : snappableChildren) {
        if (entry.MaxNormalizedPosition >= normalizedPosition) return entry.Child;
    }
    return nullptr;
}

void ScrollRectSnap::OnLateUpdate() {
    ScrollView::OnLateUpdate();
    KeepMeasured();
    const auto target = Alive(GetCurrentChild(GetHorizontalPosition()));
    const auto previous = Alive(selectedChild);
    // Runs before selectedChild is updated, so a listener that calls GetSelectedChild still gets
    // the earlier child. Changes are reported during a drag as well; only the snap waits for its
    // end.
    if (target != previous && OnSelectedChanged) OnSelectedChanged(previous, target);
    selectedChild = target;
    if (!target || isDragging) return;
    if (Velocity.Length() < SnapVelocity && !scrollTween.IsAlive())
        StartSnapTween(target, RestingSnapDuration, Ease::OutCubic);
}

void ScrollRectSnap::StartSnapTween(const Ref<RectTransform>& target, float duration, Ease ease) {
    const float targetPosition = NormalizedSnapPosition(*target);
    const float current = GetHorizontalPosition();
    // Already in place, so no tween is started and a waiting SnapTo returns at once.
    if (ApproximatelyEqual(targetPosition, current)) {
        lastSnappedTo = target;
        if (OnSnapFinished) OnSnapFinished(target);
        return;
    }
    StopMovement();
    const Weak<RectTransform> snapped(target);
    scrollTween = Tweens::Value<float>(Ref<Object>(this), current, targetPosition, duration,
                                       [this](float position) { SetHorizontalPosition(position); })
                      .Eased(ease)
                      .OnComplete([this, snapped] {
                          scrollTween = Tween();
                          lastSnappedTo = snapped.Lock();
                      });
}

void ScrollRectSnap::CancelSnap() {
    scrollTween.Kill();
    scrollTween = Tween();
}

void ScrollRectSnap::OnBeginDrag(const PointerData& pointer) {
    ScrollView::OnBeginDrag(pointer);
    isDragging = true;
    CancelSnap();
}

void ScrollRectSnap::OnEndDrag(const PointerData& pointer) {
    ScrollView::OnEndDrag(pointer);
    // No snap starts here. OnLateUpdate begins one when the remaining speed falls below
    // SnapVelocity.
    isDragging = false;
}

bool ScrollRectSnap::IsUnderContent(const RectTransform& child) const {
    const auto content = GetContent();
    if (!content) return false;
    // The walk starts at the child itself, so the content counts as being under itself.
    for (Ref<Transform> at(const_cast<RectTransform*>(&child)); at; at = at->GetParent()) {
        if (at == content) return true;
    }
    return false;
}

Task<> ScrollRectSnap::SnapTo(Ref<RectTransform> target, float duration, Ease ease, bool fireSelectionChange) {
    if (!target || snappableChildren.empty() || !IsUnderContent(*target)) co_return;
    // Measures come first because the tween's end position is computed from them. Clearing the
    // drag flag below lets a requested snap take over from a drag in progress.
    KeepMeasured();
    CancelSnap();
    isDragging = false;
    const auto previous = Alive(selectedChild);
    // Without fireSelectionChange the selection still moves to the target, but this call does not
    // report it.
    if (fireSelectionChange && target != previous && OnSelectedChanged) OnSelectedChanged(previous, target);
    selectedChild = target;
    StartSnapTween(target, duration, ease);
    if (scrollTween.IsAlive()) co_await scrollTween.ToTask();
}

}  // namespace Tarnwick
