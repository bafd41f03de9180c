/*
 * Derives a rectangle's size and local position from its anchors, pivot, anchored position and
 * size delta, measured against the parent rectangle. The setters store one of these inputs and
 * call Refresh, which works out both results and goes on to the children when the size has
 * changed. A local position that is set directly goes the opposite way and becomes an anchored
 * position. Until OnParentSet has run, the setters just store; an unresolved object then has its
 * authored size and margin added.
 */
#include "platform/toolkit/RectTransform.h"

#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Layout.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Stands for a size of nothing, as 0 means that none was asked for.
constexpr float Tiny = 1e-3f;

template <class T>
void Note(T*& part, Component* component) {
    if (!part) part = dynamic_cast<T*>(component);
}

template <class T>
void Note(std::vector<T*>& parts, Component* component) {
    if (T* part = dynamic_cast<T*>(component)) parts.push_back(part);
}

}  // namespace

void Insets::Describe(TypeBuilder<Insets> type) {
    type.Fields(FIELD(Left), FIELD(Top), FIELD(Right), FIELD(Bottom));
}

void Extent::Describe(TypeBuilder<Extent> type) {
    type.Fields(FIELD(x), FIELD(y));
}

void RectTransform::Describe(TypeBuilder<RectTransform> type) {
    using Self = RectTransform;
    // Before the object is in the tree, width and height go to wantedSize, where
    // ResolveAuthoredPlacement picks them up; afterwards they pass through the setters, so that
    // size and layout follow.
    type.Base<Transform>().Fields(
        type.Field("anchor", &Self::authoredAnchor), type.Field("span", &Self::authoredSpan),
        type.Field("pivot", &Self::authoredPivot), type.Field("size", &Self::wantedSize),
        type.Property(
            "width", [](Self& self) { return self.wantedSize.x; },
            [](Self& self, float value) { self.isInTree ? self.SetWidth(value) : void(self.wantedSize.x = value); }),
        type.Property(
            "height", [](Self& self) { return self.wantedSize.y; },
            [](Self& self, float value) { self.isInTree ? self.SetHeight(value) : void(self.wantedSize.y = value); }),
        FIELD(margin), FIELD(grow), FIELD(free), FIELD(isResolved), FIELD(anchorMin), FIELD(anchorMax),
        type.Field("resolvedPivot", &Self::pivot), PROPERTY(SizeDelta),
        type.Property(
            "At", [](Self& self) { return self.anchoredPosition; },
            [](Self& self, Vector2 value) { self.SetAnchoredPosition(value); }));
}

RectTransform* RectTransform::Of(const SceneNode& node) {
    Transform* transform = node.GetTransform();
    return typeid(*transform) == typeid(RectTransform) ? static_cast<RectTransform*>(transform) : nullptr;
}

Ref<RectTransform> RectTransform::Create(std::string name, const Ref<Transform>& parent) {
    return Of(*SceneObject::CreateWith<RectTransform>(std::move(name), parent));
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 value) {
    pivot = value;
    Refresh();
    // A new pivot leaves the size alone, so Refresh does not reach the children, yet their anchor
    // points are measured from this pivot. At a width of 100, a pivot moved from 0.5 to 0 shifts a
    // centred child's anchor point from 0 to 50.
    for (const auto& child : GetChildren()) {
        if (RectTransform* rect = Of(*child)) rect->Refresh();
    }
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition = value;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    const Vector2 before = std::exchange(sizeDelta, value);
    if (!isInTree || before == value) return;
    Refresh();
    for (const int axis : {0, 1}) {
        // A size set from code counts as asked for, on the axes that changed. A size of 0 or less
        // is stored as Tiny, since 0 would hand the axis back to the parent.
        if (before[axis] != value[axis]) wantedSize[axis] = std::max(size[axis], Tiny);
    }
    Layout::Invalidate(*this);
}

void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    SetSizeDelta(max - min);
    // Inverts GetOffsetMin: offsets of 10 and -10 give a size delta of -20 and, with the pivot at
    // 0.5, a position of 10 - 10 = 0.
    SetAnchoredPosition(min + Vector2::Scale(max - min, pivot));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Vector2 min = GetRect().Min();
    const Vector2 max = GetRect().Max();
    return {TransformPoint({min.x, min.y, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max.x, max.y, 0}),
            TransformPoint({max.x, min.y, 0})};
}

Rect RectTransform::GetScreenRect() const {
    return BoundsOf(GetRect(), GetLocalToWorld());
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    return Unproject(screenPoint, GetLocalToWorld());
}

void RectTransform::SetFree(bool value) {
    free = value;
    if (parentRect) Layout::Invalidate(*parentRect);
}

const RectTransform::Parts& RectTransform::GetParts() const {
    // Components are only ever appended or removed, so any change shows in their count or in the last one.
    const auto& components = GetSceneObject()->GetAllComponents();
    const int32_t lastId = components.empty() ? 0 : components.back().GetEvenIfDestroyed()->GetInstanceId();
    if (components.size() == partsCount && lastId == partsLastId) return parts;

    partsCount = components.size();
    partsLastId = lastId;
    parts = {};
    for (const auto& reference : components) {
        Component* component = reference.Get();
        if (component == this) continue;
        [&](auto&... part) { (Note(part, component), ...); }(parts.Graphics, parts.Contents, parts.OwnCanvas,
                                                             parts.Group, parts.Clipper, parts.Arranger, parts.Element,
                                                             parts.Fitter, parts.Control, parts.Shadow, parts.Shine);
        if (Is<IPointerHandler>(component) || Is<IDragHandler>(component)) parts.Handlers.push_back(component);
    }
    return parts;
}

void RectTransform::OnLocalPositionSet() {
    anchoredPosition = GetLocalPosition().XY() - AnchorPoint();
}

void RectTransform::OnParentSet(Keep kept) {
    parentRect = GetParent() ? Of(*GetParent()) : nullptr;
    isInTree = true;
    // Resolving adds to sizeDelta and anchoredPosition, so a second run would count size and
    // margin twice.
    if (!std::exchange(isResolved, true)) ResolveAuthoredPlacement();
    if (kept == Keep::WorldPose) {
        const Vector2 parentSize = parentRect ? parentRect->size : Vector2::Zero;
        // One that was made without a parent has no size of its own to keep on an axis that stretches.
        for (const int axis : {0, 1}) {
            // Solves size = parent span + sizeDelta for the new parent: 200 units kept under a
            // parent of 500 with anchors 0 and 1 give -300.
            if (size[axis] > 0) sizeDelta[axis] = size[axis] - parentSize[axis] * (anchorMax[axis] - anchorMin[axis]);
        }
        OnLocalPositionSet();
    }
    Refresh();
}

void RectTransform::ResolveAuthoredPlacement() {
    const Vector2 point = PointOf(authoredAnchor);
    const Vector4 span = authoredSpan.value_or(Vector4{0, 0, 1, 1});
    anchorMin = {span.x, span.y};
    anchorMax = {span.z, span.w};
    pivot = authoredPivot.value_or(point);
    for (const int axis : {0, 1}) {
        const float low = margin.LowerLeft()[axis];
        const float high = margin.UpperRight()[axis];
        const bool stretches = wantedSize[axis] <= 0;
        // An axis with a size gets both anchors at one point of the span, so the parent's size
        // moves it but does not stretch it.
        if (!stretches) anchorMin[axis] = anchorMax[axis] = Math::Lerp(anchorMin[axis], anchorMax[axis], point[axis]);
        sizeDelta[axis] += stretches ? -(low + high) : wantedSize[axis];
        // With margins 10 and 30, no size and a pivot of 0.5, the size delta is -40 and the
        // position -10, which puts the edges 10 and 30 inside the anchors.
        anchoredPosition[axis] += Math::LerpUnclamped(low, -high, stretches ? pivot[axis] : point[axis]);
    }
}

Vector2 RectTransform::AnchorPoint() const {
    if (!parentRect) return {};
    // The result is in the parent's local space, whose origin is the parent's pivot. A parent 200
    // wide with pivot 0.5, anchors 0 and 1 and an own pivot of 0.25 give (0.25 - 0.5) * 200 = -50.
    const Vector2 share = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return Vector2::Scale(parentRect->size, share - parentRect->pivot);
}

void RectTransform::Refresh() {
    if (!isInTree) return;
    StoreLocalPosition(Vector3::FromXY(AnchorPoint() + anchoredPosition, GetLocalPosition().z));
    const Vector2 span = parentRect ? Vector2::Scale(parentRect->size, anchorMax - anchorMin) : Vector2::Zero;
    // Children depend on this size and pivot, not on the position, so an unchanged size ends the
    // walk here.
    if (std::exchange(size, span + sizeDelta) == span + sizeDelta) return;

    Layout::Queue(*this);
    for (const auto& child : GetChildren()) {
        if (RectTransform* rect = Of(*child)) rect->Refresh();
    }
}

Rect BoundsOf(Rect rect, const Affine& transform) {
    const Vector2 center = transform.TransformPoint(Vector3::FromXY(rect.Center())).XY();
    // Absolute values add up each side's reach, whatever the rotation: a 100 by 20 rectangle after
    // a quarter turn gets half extents of 10 and 50.
    const Vector2 half{(std::abs(transform.AxisX.x * rect.width) + std::abs(transform.AxisY.x * rect.height)) / 2,
                       (std::abs(transform.AxisX.y * rect.width) + std::abs(transform.AxisY.y * rect.height)) / 2};
    return Rect::FromMinMax(center - half, center + half);
}

Vector2 Unproject(Vector2 point, const Affine& transform) {
    const Vector2 x = transform.AxisX.XY();
    const Vector2 y = transform.AxisY.XY();
    const Vector2 offset = point - transform.Origin.XY();
    // Cramer's rule with area as the determinant of the two axes: for axes (2, 0) and (0, 2), an
    // offset of (10, 4) gives (20, 8) / 4 = (5, 2).
    const float area = x.x * y.y - x.y * y.x;
    if (area == 0) return Vector2::One * std::numeric_limits<float>::lowest();
    return Vector2{offset.x * y.y - offset.y * y.x, offset.y * x.x - offset.x * x.y} / area;
}

}  // namespace Quorvel
