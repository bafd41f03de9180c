/*
 * Computes where a scroll view must stand to show a given child, item or row, and moves it there
 * at once or through a tween. The ScrollRectExtension functions find the place by putting the
 * content there for a moment and reading the normalised position back. The
 * ScrollViewFocusFunctions measure instead: InContent turns points into heights and widths from
 * the content's bottom left corner, which are divided by the travel, the content's length less the
 * viewport's. Both depend on finished layout, so Layout::Flush comes before the measuring.
 */
#include "ui/extension/Scrolling.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/toolkit/Layout.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

Vector2 Flat(Vector3 point) {
    return {point.x, point.y};
}

/// Moves the content to the child, and gives the nearest position that the view allows.
Vector2 Snap(const Ref<ScrollView>& view, const Ref<Transform>& child) {
    // The content stays where this puts it, so a caller that wants it unmoved must save its
    // position first and restore it. The clamp pulls a child near an end back to that end: a
    // position of 1.2 becomes 1.
    const Vector2 snap = ScrollRectExtension::GetSnapToPositionToBringChildIntoView(view, child);
    view->GetContent()->SetLocalPosition({snap.x, snap.y, 0});
    const Vector2 position = view->GetNormalizedPosition();
    return {Math::Clamp01(position.x), Math::Clamp01(position.y)};
}

// Puts the point in the middle of the viewport: in a content of 1000 with a viewport of 400, a
// point at 700 gives (700 - 200) / 600 = 0.83, and one at 100 gives a negative value that is
// clamped to 0. The content must be longer than the viewport, or the divisor is zero or negative.
float Centred(float point, float contentLength, float viewportLength) {
    return Math::Clamp01((point - viewportLength / 2) / (contentLength - viewportLength));
}

/// A point of an item, from the bottom left corner of the view's content, as the content is drawn.
Vector2 InContent(const Ref<RectTransform>& content, const Ref<RectTransform>& item, Vector2 within) {
    // `within` is a fraction of the item's rect, so {0.5, 1} is the middle of its top edge. The
    // inverse transform measures from the content's pivot and without its scale; adding size times
    // pivot moves the origin to the corner, and the last step applies the scale. With a height of
    // 1000, a pivot at the top and a scale of 0.5, a point at -300 becomes 700 and then 350.
    const Rect rect = item->GetRect();
    const Vector3 point = item->TransformPoint({rect.x + rect.width * within.x, rect.y + rect.height * within.y, 0});
    const Vector2 fromCorner =
        Flat(content->InverseTransformPoint(point)) + Vector2::Scale(content->GetSize(), content->GetPivot());
    return Vector2::Scale(fromCorner, Flat(content->GetLocalScale()));
}

}  // namespace

void ScrollTag::Describe(TypeBuilder<ScrollTag> type) {
    type.Base<Component>().Fields(FIELD(Id));
}

Vector2 ScrollRectExtension::GetSnapToPositionToBringChildIntoView(const Ref<ScrollView>& view,
                                                                   const Ref<Transform>& child) {
    Layout::Flush();
    // A view that is its own viewport has no offset within itself.
    const Ref<RectTransform> viewport = view->GetViewport();
    const Vector3 offset = viewport == view->GetTransform() ? Vector3::Zero : viewport->GetLocalPosition();
    // The content moves against the child: one at y -300, with no viewport offset, needs the
    // content at y 300.
    return Vector2{} - Flat(offset + child->GetLocalPosition());
}

void ScrollRectExtension::ScrollTo(const Ref<ScrollView>& view, const Ref<Transform>& child) {
    Layout::Flush();
    const Vector3 before = view->GetContent()->GetLocalPosition();
    const Vector2 target = Snap(view, child);
    // Undoes the trial move of Snap, so that an axis the view does not scroll keeps its place; the
    // enabled axes are then set from the measured target.
    view->GetContent()->SetLocalPosition(before);
    if (view->Horizontal) view->SetHorizontalPosition(target.x);
    if (view->Vertical) view->SetVerticalPosition(target.y);
    view->StopMovement();
}

// Lets ScrollTo find the end position, clamping included, then puts the content back and animates
// its local position from there. No frame passes between, so the jump is not drawn.
Tween ScrollRectExtension::DOScrollTo(const Ref<ScrollView>& view, const Ref<Transform>& child, float seconds,
                                      Ease ease) {
    if (!view || !child || !view->GetContent()) return {};
    Layout::Flush();
    const Ref<RectTransform> content = view->GetContent();
    const Vector3 before = content->GetLocalPosition();
    ScrollTo(view, child);
    const Vector3 target = content->GetLocalPosition();
    content->SetLocalPosition(before);

    // The new tween is owned by the view too, so killing by that owner keeps two of them from
    // pulling the content to different places.
    Tweens::Kill(view);
    return Tweens::LocalMove(content, target, seconds)
        .Eased(ease)
        .OwnedBy(view)
        .OnStart(BindWeak(view, &ScrollView::StopMovement));
}

void ScrollRectExtension::LimitToActiveRange(const Ref<ScrollView>& view, float bottomInactive, float middleActive,
                                             float topInactive) {
    // Comes before the early return, so that an earlier band does not linger when the content now
    // fits the viewport.
    view->ValueChanged.Clear();
    const float viewportHeight = view->GetViewport()->GetHeight();
    const float travel = bottomInactive + middleActive + topInactive - viewportHeight;
    if (travel <= 0) return;
    // Heights of 300, 1000 and 200 from the bottom with a viewport of 500 give a travel of 1000
    // and a band from 0.3 to (1300 - 500) / 1000 = 0.8. When the middle is shorter than the
    // viewport the upper limit would fall below the lower, which std::clamp does not permit, so it
    // is raised to it. The limits are fixed here; changed heights need another call.
    const float minimum = bottomInactive / travel;
    const float maximum = std::max(minimum, (bottomInactive + middleActive - viewportHeight) / travel);
    // The listener is kept by the view itself, so it captures a plain pointer; a strong reference
    // would make the view hold itself alive.
    view->ValueChanged.Add(view, [scrolled = view.Get(), minimum, maximum](Vector2 position) {
        scrolled->SetVerticalPosition(std::clamp(position.y, minimum, maximum));
    });
}

void ScrollViewFocusFunctions::FocusOnItem(const Ref<ScrollView>& view, const Ref<RectTransform>& item) {
    Layout::Flush();
    const Ref<RectTransform> content = view->GetContent();
    const Vector2 scale = Flat(content->GetLocalScale());
    const Vector2 point = InContent(content, item, {0.5f, 0.5f});
    const Vector2 size = Vector2::Scale(content->GetSize(), scale);
    const Vector2 viewport = Cast<RectTransform>(content->GetParent())->GetSize();
    // An axis on which the content fits is left alone, which also keeps the divisor in Centred
    // above zero.
    if (view->Horizontal && size.x > viewport.x) view->SetHorizontalPosition(Centred(point.x, size.x, viewport.x));
    if (view->Vertical && size.y > viewport.y) view->SetVerticalPosition(Centred(point.y, size.y, viewport.y));
}

void ScrollViewFocusFunctions::FocusOnItemBetweenRows(const Ref<ScrollView>& view, const Ref<RectTransform>& item,
                                                      const std::vector<Ref<RectTransform>>& rows) {
    // Centring first provides the fallback when no row qualifies, and the flushed layout for the
    // measurements below.
    FocusOnItem(view, item);
    const Ref<RectTransform> content = view->GetContent();
    const float length = content->GetSize().y * content->GetLocalScale().y;
    const float viewport = Cast<RectTransform>(content->GetParent())->GetSize().y;
    const float travel = length - viewport;
    if (!view->Vertical || travel <= 0) return;
    // Heights from the content's bottom: the viewport's bottom edge lies at the position times the travel.
    const float centred = view->GetVerticalPosition() * travel;
    const float itemBottom = InContent(content, item, {0.5f, 0}).y;
    const float itemTop = InContent(content, item, {0.5f, 1}).y;
    // The range of bottom edges that keep the item in view. With a content of 1000, a viewport of
    // 400 and an item from 700 to 800, it runs from 400 to 600. Row tops at 1000, 940 and 880 give
    // edges at 600, 540 and 480; the centred edge is 550, so 540 wins and the position is 0.9. For
    // an item clearly taller than the viewport the range is empty, and it stays centred.
    const float lowest = std::max(0.0f, std::max(itemBottom, itemTop) - viewport);
    const float highest = std::min(travel, std::min(itemBottom, itemTop));
    std::optional<float> best;
    for (const auto& row : rows) {
        if (!row || !row->GetSceneObject()->IsActiveInHierarchy()) continue;
        const float bottom =
            std::max(InContent(content, row, {0.5f, 0}).y, InContent(content, row, {0.5f, 1}).y) - viewport;
        // Half a unit of slack absorbs float rounding; the clamp at the end takes back what it
        // lets past the content's ends.
        if (bottom < lowest - 0.5f || bottom > highest + 0.5f) continue;
        if (!best || std::abs(bottom - centred) < std::abs(*best - centred)) best = bottom;
    }
    if (best) view->SetVerticalPosition(Math::Clamp01(*best / travel));
}

void ScrollViewFocusFunctions::FocusWithRowAtTop(const Ref<ScrollView>& view, const Ref<RectTransform>& row,
                                                 const Ref<RectTransform>& item, float margin) {
    Layout::Flush();
    const Ref<RectTransform> content = view->GetContent();
    const float length = content->GetSize().y * content->GetLocalScale().y;
    const float viewport = Cast<RectTransform>(content->GetParent())->GetSize().y;
    const float travel = length - viewport;
    if (!view->Vertical || travel <= 0) return;
    // Heights from the content's bottom: the viewport's bottom edge lies at the position times the travel.
    const auto span = [&](const Ref<RectTransform>& of) {
        const float bottom = InContent(content, of, {0.5f, 0}).y;
        const float top = InContent(content, of, {0.5f, 1}).y;
        return std::pair{std::min(bottom, top), std::max(bottom, top)};
    };
    // The margin is in unscaled content units, the other heights are scaled. A row top at 700 with
    // a margin of 20, a scale of 1 and a viewport of 400 puts the bottom edge at 320.
    const float bottom = std::clamp(span(row).second + margin * content->GetLocalScale().y - viewport, 0.0f, travel);
    const auto [itemBottom, itemTop] = span(item);
    // Tested after the clamp, so the item is judged against where the list would really stand.
    // With the edge at 320 and a viewport of 400, an item from 350 to 450 passes, and one that
    // starts at 250 leaves the list unmoved.
    if (itemBottom < bottom - 0.5f || itemTop > bottom + viewport + 0.5f) return;
    view->SetVerticalPosition(bottom / travel);
}

}  // namespace Quorvel
