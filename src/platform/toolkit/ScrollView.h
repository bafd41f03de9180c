// Moves a large content rectangle behind a viewport: by drag with inertia and a springy end, by wheel, or from code.
// It runs in real time, so it works while the game is paused. Disabled, it does not move.
#pragma once

#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/Event.h"

namespace Quorvel {

class ScrollView : public Behaviour, public IDragHandler {
public:
    static void Describe(TypeBuilder<ScrollView> type);

    const Ref<RectTransform>& GetContent() const { return content; }
    void SetContent(Ref<RectTransform> value) { content = std::move(value); }
    /// Its own rectangle unless a template names another.
    Ref<RectTransform> GetViewport() const { return viewport ? viewport : Ref(RectTransform::Of(*this)); }

    /// 0 shows the left or bottom end of the content, 1 the right or top end. These settle the layout first.
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float GetHorizontalPosition() const { return GetNormalizedPosition().x; }
    float GetVerticalPosition() const { return GetNormalizedPosition().y; }
    void SetHorizontalPosition(float value) { SetPositionOn(0, value); }
    void SetVerticalPosition(float value) { SetPositionOn(1, value); }

    void StopMovement();
    bool IsDragging() const { return isDragging; }

    bool WantsDrag(Vector2 direction) const override;
    void OnTouched(const PointerData& pointer) override;
    void OnBeginDrag(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;
    void OnEndDrag(const PointerData& pointer) override;
    bool OnWheel(Vector2 notches) override;

    bool Horizontal = false;
    bool Vertical = true;
    bool Inertia = true;
    /// Off stops the content dead at its ends.
    bool Elastic = true;
    /// Of the content, in units a second.
    Vector2 Velocity;
    /// Raised late in each step in which the content moved, with the normalised position.
    Event<Vector2> ValueChanged;

protected:
    /// A subclass that overrides these calls them.
    void OnLateUpdate() override;
    void OnDisabled() override;

private:
    /// How far the content can move on each axis, and how far from its lower left end it is.
    struct Travel {
        Vector2 Range;
        Vector2 Offset;
        /// The move that brings the content back between its ends.
        Vector2 Correction;
    };

    bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    Travel Measure() const;
    void MoveContent(Vector2 delta);
    void SetPositionOn(int axis, float value);
    void Coast(float seconds);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool isDragging = false;
    /// From the finger, in the viewport's space, to the content.
    Vector2 grip;
    /// What the wheel has asked for and the content has not yet moved.
    Vector2 wheelDebt;
    Vector2 lastPosition;
    Vector2 lastRange;
};

/// Shows a long list in its object's scroll view by keeping views only for the rows in sight, and those within its
/// margin of them. The shown rows stand among the content's children in their order.
class RecyclingList : public Behaviour {
public:
    struct Source {
        std::function<int()> RowCount;
        std::function<float(int row)> RowHeight;
        /// A filled view, usually from `Reuse`; none skips the row.
        std::function<Ref<RectTransform>(int row)> RowView;
    };

    static void Describe(TypeBuilder<RecyclingList> type);

    void SetSource(Source value);
    /// Asks for the rows and their heights again.
    void Reload();
    /// The same, then scrolls to that share of the way: 0 shows the first row at the top, 1 the last at the bottom.
    void ReloadAt(float position);
    /// Destroys every row view, those shown and those idle, and shows none until the next reload, which makes them
    /// anew.
    void DestroyAllRows();
    /// An idle copy of the template, or else a new one.
    Ref<RectTransform> Reuse(const Ref<SceneObject>& rowTemplate);

    float Spacing = 0;
    /// Of content beyond each edge of the viewport whose rows are made too, so that a row is ready before it shows.
    float Margin = 0;

protected:
    void OnLateUpdate() override;

private:
    struct View {
        Ref<SceneObject> Template;
        Ref<RectTransform> Rectangle;
        /// -1 while idle.
        int Row = -1;
    };

    Ref<RectTransform> Content() const;
    /// Hides every row and asks for the count and the heights.
    void Measure();
    void ShowRows(int begin, int end);
    void PutShownRowsInOrder();

    Source source;
    /// Of each row, from the top of the content; then the end of the last.
    std::vector<float> tops;
    std::vector<View> views;
    int shownBegin = 0;
    int shownEnd = 0;
};

}  // namespace Quorvel
