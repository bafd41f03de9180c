// A sideways scroll view that comes to rest centred on one of its content's children and says which child is
// selected: the one whose centre is nearest the middle of the view. The town gives it the widgets of its unlocked
// buildings.
#pragma once

#include <functional>
#include <vector>

#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tween.h"

namespace Tarnwick {

class ScrollRectSnap final : public ScrollView {
public:
    struct SnappableChild {
        Ref<RectTransform> Child;
        /// The highest horizontal position, 0..1, at which this child is the selected one.
        float MaxNormalizedPosition = 0;
    };
    /// With (the child selected so far, the one selected now); either may be none.
    using SelectedChanged = std::function<void(Ref<RectTransform>, Ref<RectTransform>)>;
    using SnapFinished = std::function<void(Ref<RectTransform>)>;

    static void Describe(TypeBuilder<ScrollRectSnap> type);

    /// Measures the scroll and orders the children by their x position. None or empty leaves no child to select.
    /// The scroll measures itself again whenever the content's scaled width or the view's width has changed since,
    /// as when the town zooms out or the window is resized, so that a child still comes to rest in the middle.
    void SetSnappableChildren(const std::vector<Ref<RectTransform>>& children);
    /// Centres the content on a child under it, in `duration` seconds; nothing happens for another rectangle or
    /// before any children are set. Ends when the content has come to rest.
    Task<> SnapTo(Ref<RectTransform> target, float duration, Ease ease, bool fireSelectionChange);
    void CancelSnap();

    void OnBeginDrag(const PointerData& pointer) override;
    void OnEndDrag(const PointerData& pointer) override;

    const std::vector<SnappableChild>& GetSnappableChildren() const { return snappableChildren; }
    Ref<RectTransform> GetSelectedChild() const { return selectedChild; }
    /// The horizontal position at which the child's anchor stands in the middle of the view.
    float NormalizedSnapPosition(const RectTransform& child) const;

    SelectedChanged OnSelectedChanged;
    SnapFinished OnSnapFinished;

protected:
    void OnLateUpdate() override;

private:
    void Initialize();
    /// The bounds of each child from the current measures, in the children's order.
    void MeasureChildren();
    /// Measures again when the content or the view has changed size since the last measure.
    void KeepMeasured();
    float ScaledContentWidth() const;
    Ref<RectTransform> GetCurrentChild(float normalizedPosition) const;
    void StartSnapTween(const Ref<RectTransform>& target, float duration, Ease ease);
    bool IsUnderContent(const RectTransform& child) const;

    std::vector<SnappableChild> snappableChildren;
    float contentScrollableLength = 0;
    float contentScrollableStart = 0;
    /// What the measures were taken from.
    float measuredContentWidth = 0;
    float measuredViewportWidth = 0;
    bool isDragging = false;
    Ref<RectTransform> selectedChild;
    Ref<RectTransform> lastSnappedTo;
    Tween scrollTween;
};

}  // namespace Tarnwick
