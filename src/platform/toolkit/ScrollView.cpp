/*
 * Scrolls a content rectangle by changing its anchored position, and shows a long list in it with
 * few row views. A drag moves the content at once and the wheel leaves a debt; the late update
 * learns a velocity from the drag, or else pays the debt and coasts, and then reports a change.
 * ScrollView's Measure supplies the range and the correction that these steps work with. The list
 * reads the content's position in its own late update and finds the rows in sight in a table of
 * row tops, which a reload has to build first.
 */
#include "platform/toolkit/ScrollView.h"

#include <algorithm>

#include "platform/toolkit/Layout.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Rates of exponential decay, for each second.
constexpr float Friction = 2.2f;
constexpr float FrictionBeyondEnd = 28;
constexpr float SpringRate = 12;
constexpr float WheelRate = 16;
/// How quickly the velocity follows the finger.
constexpr float TrackingRate = 20;

/// In canvas units.
constexpr float WheelNotch = 170;
constexpr float RestingSpeed = 8;
constexpr float RestingDistance = 0.25f;
constexpr float StretchLimit = 420;

// The share of a quantity that is lost in that time. Splitting the time into steps leaves the same
// remainder, so the frame rate does not matter: a rate of 16 takes about 23% in 1/60 s.
float Decayed(float rate, float seconds) {
    return 1 - std::exp(-rate * seconds);
}

/// How far the content follows a finger that has gone `beyond` its end.
float Stretch(float beyond) {
    // Starts at half the finger's way and nears StretchLimit without reaching it: 420 beyond gives
    // 140, 840 gives 210.
    return beyond / (2 + std::abs(beyond) / StretchLimit);
}

}  // namespace

void ScrollView::Describe(TypeBuilder<ScrollView> type) {
    type.Base<Behaviour>()
        .With(RequiredComponent{&TypeOf<RectTransform>()})
        .Fields(FIELD(content), FIELD(viewport), FIELD(Horizontal), FIELD(Vertical), FIELD(Inertia), FIELD(Elastic));
}

ScrollView::Travel ScrollView::Measure() const {
    // Composed from local poses, so that it also holds while a window is scaled to nothing.
    const Ref<RectTransform> view = GetViewport();
    Affine toView;
    for (Ref<Transform> step = content; step && step != view; step = step->GetParent()) {
        toView = Affine::From(step->GetLocalPosition(), step->GetLocalRotation(), step->GetLocalScale()) * toView;
    }
    const Rect bounds = BoundsOf(content->GetRect(), toView);
    const Rect window = view->GetRect();

    // Content that is smaller than the viewport rests where its pivot says.
    const Vector2 slack = Vector2::Max(window.Size() - bounds.Size(), {});
    Travel travel;
    travel.Range = Vector2::Max(bounds.Size() - window.Size(), {});
    // Moving the content by some delta lowers Offset by as much, and the callers count on that
    // sign. Content 1000 high in a window of 400 has a range of 600, and an offset of 600 when the
    // top edges meet.
    travel.Offset = window.Min() - bounds.Min() + Vector2::Scale(slack, content->GetPivot());
    for (const int axis : {0, 1}) {
        if (Scrolls(axis))
            travel.Correction[axis] = travel.Offset[axis] - Math::Clamp(travel.Offset[axis], 0.0f, travel.Range[axis]);
    }
    return travel;
}

Vector2 ScrollView::GetNormalizedPosition() const {
    Layout::Flush();
    const Travel travel = Measure();
    return {travel.Range.x > 0 ? travel.Offset.x / travel.Range.x : 0,
            travel.Range.y > 0 ? travel.Offset.y / travel.Range.y : 1};
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
    SetPositionOn(0, value.x);
    SetPositionOn(1, value.y);
}

void ScrollView::SetPositionOn(int axis, float value) {
    if (!std::isfinite(value)) return;
    GetSceneObject()->IsActiveInHierarchy() ? Layout::Flush() : Layout::Rebuild(*RectTransform::Of(*this));
    const Travel travel = Measure();
    Vector2 delta;
    delta[axis] = travel.Offset[axis] - value * travel.Range[axis];
    // Writing back what was just read must not stop the movement.
    if (std::abs(delta[axis]) < 0.01f) return;
    MoveContent(delta);
    Velocity[axis] = wheelDebt[axis] = 0;
}

void ScrollView::MoveContent(Vector2 delta) {
    content->SetAnchoredPosition(content->GetAnchoredPosition() + delta);
}

void ScrollView::StopMovement() {
    Velocity = wheelDebt = {};
}

bool ScrollView::WantsDrag(Vector2 direction) const {
    return content && Scrolls(std::abs(direction.x) > std::abs(direction.y) ? 0 : 1);
}

void ScrollView::OnTouched(const PointerData&) {
    StopMovement();
}

void ScrollView::OnBeginDrag(const PointerData& pointer) {
    isDragging = true;
    // Takes the finger's place before this event, so that the movement which began the drag counts
    // too.
    grip = content->GetAnchoredPosition() - GetViewport()->ScreenToLocal(pointer.Position - pointer.Delta);
}

void ScrollView::OnDrag(const PointerData& pointer) {
    if (!isDragging) return;
    // Works from the grip, not from summed deltas, so a finger that returns from beyond the end
    // brings the content back to where it was.
    const Vector2 wanted = GetViewport()->ScreenToLocal(pointer.Position) + grip - content->GetAnchoredPosition();
    MoveContent({Horizontal ? wanted.x : 0, Vertical ? wanted.y : 0});
    const Vector2 back = Measure().Correction;
    // The content now stands where the finger wants it; at 420 beyond an elastic end, it goes back
    // 280 and stays 140 past it.
    MoveContent(Elastic ? back - Vector2{Stretch(back.x), Stretch(back.y)} : back);
}

void ScrollView::OnEndDrag(const PointerData&) {
    isDragging = false;
    if (!Inertia) Velocity = {};
}

bool ScrollView::OnWheel(Vector2 notches) {
    if (!content) return false;
    const Travel travel = Measure();
    // A mouse has one wheel, so it also turns a view that only scrolls sideways.
    const Vector2 wanted{Horizontal ? (Vertical ? -notches.x : notches.y - notches.x) : 0, Vertical ? -notches.y : 0};
    if (Vector2::Scale(wanted, travel.Range) == Vector2::Zero) return false;
    Velocity = {};
    // Holds the debt between the moves that reach either end, so the wheel does not overshoot: at
    // offset 100, a notch of 170 towards offset 0 leaves a debt of 100.
    wheelDebt =
        Vector2::Min(travel.Offset, Vector2::Max(travel.Offset - travel.Range, wheelDebt + wanted * WheelNotch));
    return true;
}

void ScrollView::Coast(float seconds) {
    const Vector2 turned = wheelDebt.Length() < RestingDistance ? wheelDebt : wheelDebt * Decayed(WheelRate, seconds);
    wheelDebt -= turned;
    Vector2 move = turned + Velocity * seconds;
    MoveContent({Horizontal ? move.x : 0, Vertical ? move.y : 0});

    move = Measure().Correction;
    for (const int axis : {0, 1}) {
        const bool isBeyondEnd = move[axis] != 0;
        Velocity[axis] *= 1 - Decayed(isBeyondEnd ? FrictionBeyondEnd : Friction, seconds);
        if (std::abs(Velocity[axis]) < RestingSpeed || (isBeyondEnd && !Elastic)) Velocity[axis] = 0;
        // Elastic content returns by a share each step and takes the last 0.25 units at once;
        // otherwise the whole correction is applied now.
        if (Elastic && std::abs(move[axis]) > RestingDistance) move[axis] *= Decayed(SpringRate, seconds);
    }
    if (move.LengthSquared() > 1e-6f) MoveContent(move);
}

void ScrollView::OnLateUpdate() {
    if (!content) return;
    Layout::Flush();
    const float seconds = FrameTime::UnscaledDelta();
    const Vector2 range = Measure().Range;
    const bool moved = content->GetAnchoredPosition() != lastPosition;
    if (isDragging) {
        Velocity = Vector2::Lerp(Velocity, (content->GetAnchoredPosition() - lastPosition) / seconds,
                                 Decayed(TrackingRate, seconds));
    } else {
        Coast(seconds);
    }
    if (!moved && content->GetAnchoredPosition() == lastPosition && range == lastRange) return;

    // Stored before the event, so that a handler which moves the content is noticed in the next
    // step.
    lastPosition = content->GetAnchoredPosition();
    lastRange = range;
    ValueChanged.Raise(GetNormalizedPosition());
}

void ScrollView::OnDisabled() {
    isDragging = false;
    StopMovement();
}

void RecyclingList::Describe(TypeBuilder<RecyclingList> type) {
    type.Base<Behaviour>().Fields(FIELD(Spacing), FIELD(Margin));
}

Ref<RectTransform> RecyclingList::Content() const {
    return GetComponent<ScrollView>()->GetContent();
}

void RecyclingList::SetSource(Source value) {
    source = std::move(value);
    Reload();
}

void RecyclingList::Reload() {
    Measure();
    OnLateUpdate();
}

void RecyclingList::Measure() {
    // An empty range idles every view and forgets what is shown, so that the rows are asked for
    // afresh.
    ShowRows(0, 0);
    tops.assign(1, 0);
    const int count = source.RowCount ? source.RowCount() : 0;
    // Heights of 50 and 80 with a spacing of 10 give tops of 0, 60 and 150; the last entry
    // includes a trailing spacing.
    for (int row = 0; row < count; ++row) tops.push_back(tops.back() + source.RowHeight(row) + Spacing);
    Content()->SetHeight(tops.back());
}

void RecyclingList::ReloadAt(float position) {
    Measure();
    const float viewHeight = GetComponent<ScrollView>()->GetViewport()->GetHeight();
    const float range = std::max(0.0f, tops.back() - viewHeight);
    const Vector2 at = Content()->GetAnchoredPosition();
    // Here and in OnLateUpdate, y is the depth scrolled from the top, which holds for content
    // anchored and pivoted at the top.
    Content()->SetAnchoredPosition({at.x, std::clamp(position, 0.0f, 1.0f) * range});
    GetComponent<ScrollView>()->StopMovement();
    OnLateUpdate();
}

void RecyclingList::DestroyAllRows() {
    for (const View& view : std::exchange(views, {})) {
        if (view.Rectangle) Destroy(view.Rectangle->GetSceneObject());
    }
    tops.clear();
    shownBegin = 0;
    shownEnd = 0;
}

Ref<RectTransform> RecyclingList::Reuse(const Ref<SceneObject>& rowTemplate) {
    for (const View& view : views) {
        // The view stays idle until ShowRows gives it a row, so a second call before that returns
        // the same one.
        if (view.Row < 0 && view.Rectangle && view.Template == rowTemplate) return view.Rectangle;
    }
    views.push_back({rowTemplate, RectTransform::Of(*Instantiate(rowTemplate, Content()))});
    return views.back().Rectangle;
}

void RecyclingList::OnLateUpdate() {
    if (tops.size() < 2) return;
    const float viewHeight = GetComponent<ScrollView>()->GetViewport()->GetHeight();
    const float top = Content()->GetAnchoredPosition().y;
    const auto rowAt = [&](float depth) {
        // The search leaves out the first and last entries, which keeps the result between 0 and
        // the last row at any depth. With tops 0, 60 and 150, a depth of 70 gives row 1, and so
        // does 500.
        return int(std::upper_bound(tops.begin() + 1, tops.end() - 1, depth) - tops.begin()) - 1;
    };
    ShowRows(rowAt(top - Margin), rowAt(top + viewHeight + Margin) + 1);
}

void RecyclingList::ShowRows(int begin, int end) {
    // Views out of range go idle first, so that Reuse can hand them out for the new rows below.
    for (View& view : views) {
        if (view.Row >= begin && view.Row < end) continue;
        view.Row = -1;
        if (view.Rectangle) view.Rectangle->GetSceneObject()->SetActive(false);
    }
    bool added = false;
    for (int row = begin; row < end; ++row) {
        const Ref<RectTransform> rect = row >= shownBegin && row < shownEnd ? nullptr : source.RowView(row);
        if (!rect) continue;
        added = true;
        // Searched after RowView has returned, as Reuse may have grown the vector. A view that did
        // not come from Reuse joins the list without a template.
        auto view = std::ranges::find(views, rect, &View::Rectangle);
        if (view == views.end()) view = views.insert(view, {nullptr, rect});
        view->Row = row;
        rect->SetParent(Content(), Keep::LocalPose);
        rect->SetAnchors({0, 1}, {1, 1});
        // Both offsets count down from the content's top edge: tops of 60 and 150 with a spacing
        // of 10 give -140 and -60, a row 80 high.
        rect->SetOffsets({0, Spacing - tops[row + 1]}, {0, -tops[row]});
        rect->GetSceneObject()->SetActive(true);
    }
    shownBegin = begin;
    shownEnd = end;
    // Hiding rows does not disturb the order of the others, so sorting waits for new ones.
    if (added) PutShownRowsInOrder();
}

void RecyclingList::PutShownRowsInOrder() {
    std::vector<const View*> shown;
    for (const View& view : views) {
        if (view.Row >= 0 && view.Rectangle) shown.push_back(&view);
    }
    std::ranges::sort(shown, {}, &View::Row);
    // Whatever walks the content's children, as a search for an object by name does, meets the rows as they show.
    for (const View* view : shown) view->Rectangle->SetAsLastSibling();
}

}  // namespace Quorvel
