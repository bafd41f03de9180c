// Rows, columns, grids and fitting to content. Layout is lazy: a change only queues the rectangles it concerns, and
// they are arranged once, at the end of the step or when somebody needs the result.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

/// A component with a natural size. Widths are settled first, as a text's height depends on its width.
class ILayoutContent {
public:
    virtual float GetPreferredWidth() const = 0;
    virtual float GetPreferredHeight(float width) const = 0;

protected:
    ~ILayoutContent() = default;
};

class Layout {
public:
    /// Brings every active rectangle up to date. It costs nothing when none has changed.
    static void Flush();
    /// Arranges the rectangle and everything under it now, even while it is inactive.
    static void Rebuild(RectTransform& rect);

    /// What the rectangle's content needs; 0 without content.
    static float PreferredWidth(const RectTransform& rect);
    static float PreferredHeight(const RectTransform& rect, float width);

    /// The natural size of the object's content has changed.
    static void Invalidate(const SceneNode& node);
    /// The rectangle's children must be arranged again.
    static void Queue(RectTransform& rect);
    static void Reset();

    // For layout groups.

    /// What a child asks of a row or column along an axis, margins included; `width` is its slot's, for axis 1.
    struct Demand {
        float Length = 0;
        float Grow = 0;
        /// A size was given: it neither stretches nor shrinks.
        bool IsFixed = false;
    };
    static Demand DemandOf(const RectTransform& child, int axis, float width);
    /// `slot` is measured from the parent's top left corner, y down. The child is drawn `scale` times its size.
    static void Place(RectTransform& child, Rect slot, Vector2 scale = Vector2::One);

private:
    static void Arrange(RectTransform& rect);
    static void ForgetMeasures(RectTransform& rect);
    static void ArrangeTree(RectTransform& rect);
};

/// Arranges the active children of its object. While it is disabled they stay where they are.
class LayoutGroup : public Behaviour, public ILayoutContent {
public:
    static void Describe(TypeBuilder<LayoutGroup> type);

    Insets GetPadding() const { return padding; }
    void SetPadding(Insets value) { Change(padding, value); }
    Anchor GetAlignment() const { return align; }
    void SetAlignment(Anchor value) { Change(align, value); }

    /// `size` is that of its own rectangle.
    virtual void Arrange(Vector2 size) const = 0;

protected:
    void OnEnabled() override { Layout::Invalidate(*this); }
    void OnDisabled() override { Layout::Invalidate(*this); }
    void OnChildrenChanged() override { Layout::Invalidate(*this); }

    /// An active child that the group places.
    static bool IsItem(const RectTransform* rect);
    std::vector<RectTransform*> Items() const;

    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) != value) Layout::Invalidate(*this);
    }

    Insets padding;
    Anchor align = Anchor::Center;
};

/// Along the line, a child without a size takes that of its content, or with no content a share of what is left.
/// Across it, a child without a size stretches.
class LinearLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<LinearLayout> type);

    /// Negative makes the children overlap.
    float GetSpacing() const { return spacing; }
    void SetSpacing(float value) { Change(spacing, value); }
    bool IsReversed() const { return reverse; }
    void SetReversed(bool value) { Change(reverse, value); }

    float GetPreferredWidth() const override;
    float GetPreferredHeight(float width) const override;
    void Arrange(Vector2 size) const override;

protected:
    explicit LinearLayout(int axis) : axis(axis) {}

private:
    struct Slot {
        RectTransform* Child;
        Vector2 Scale;
        Vector2 Size;
        Layout::Demand Demand;
    };

    Vector2 ScaleOf(const RectTransform& child) const;
    void FillSlots(std::vector<Slot>& slots) const;
    /// Runs a pass over the children's slots, in the room that the group keeps from pass to pass, so that a pass takes
    /// nothing from the heap once the room has grown to the children; a pass that starts while another runs on the same
    /// group takes room of its own.
    template <class Pass>
    auto WithSlots(Pass pass) const;
    /// Sets the slots' lengths on one axis, for so much room or, with none, as they prefer. Gives their extent.
    float Share(std::vector<Slot>& slots, int on, std::optional<float> room) const;
    void ArrangeSlots(std::vector<Slot>& slots, Vector2 size) const;

    int axis;
    float spacing = 0;
    bool reverse = false;
    /// A scaled child takes the room that it is seen to take.
    bool useChildScale = false;
    mutable std::vector<Slot> slotRoom;
    mutable bool slotRoomTaken = false;
};

class RowLayout : public LinearLayout {
public:
    RowLayout() : LinearLayout(0) {}
};

class ColumnLayout : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(1) { align = Anchor::Top; }
};

enum class GridCorner : int32_t { TopLeft, TopRight, BottomLeft, BottomRight };
ENUM_NAMES(GridCorner, TopLeft, TopRight, BottomLeft, BottomRight);

/// Cells of one size, filled row by row.
class GridLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayout> type);
    GridLayout() { align = Anchor::Top; }

    /// A width of 0 divides the row among the columns; a height of 0 makes the cells square.
    Vector2 GetCellSize() const { return cellSize; }
    void SetCellSize(Vector2 value) { Change<Vector2>(cellSize, value); }
    Vector2 GetSpacing() const { return spacing; }
    void SetSpacing(Vector2 value) { Change<Vector2>(spacing, value); }
    /// 0 takes as many as fit.
    int GetColumns() const { return columns; }
    void SetColumns(int value) { Change(columns, value); }
    GridCorner GetStartCorner() const { return startCorner; }
    void SetStartCorner(GridCorner value) { Change(startCorner, value); }

    float GetPreferredWidth() const override;
    float GetPreferredHeight(float width) const override;
    void Arrange(Vector2 size) const override;

private:
    struct Plan;
    Plan PlanFor(float width, int count) const;

    Extent cellSize;
    Extent spacing;
    int columns = 0;
    GridCorner startCorner = GridCorner::TopLeft;
};

/// Overrides the size that its object asks of a row or column; a negative value overrides nothing.
class LayoutElement : public Component {
public:
    static void Describe(TypeBuilder<LayoutElement> type);

    Vector2 GetPreferredSize() const { return {preferredWidth, preferredHeight}; }
    float GetPreferredWidth() const { return preferredWidth; }
    float GetPreferredHeight() const { return preferredHeight; }
    void SetPreferredWidth(float value);
    void SetPreferredHeight(float value);

protected:
    void OnEnabled() override { Layout::Invalidate(*this); }
    void OnDisabled() override { Layout::Invalidate(*this); }

private:
    float preferredWidth = -1;
    float preferredHeight = -1;
};

enum class FitAxes { Height, Width, Both };
ENUM_NAMES(FitAxes, Height, Width, Both);

/// Sizes its rectangle to its content, about the pivot. Rows and columns do that for their children anyway.
class SizeFitter : public Component {
public:
    static void Describe(TypeBuilder<SizeFitter> type);

    FitAxes Axes = FitAxes::Height;
    Vector2 Minimum;

protected:
    void OnEnabled() override { Layout::Invalidate(*this); }
};

}  // namespace Quorvel
