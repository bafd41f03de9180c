/*
 * Sizes and places rectangles that have a fitter or a layout group. A change clears the measures
 * from the changed object upwards, as far as groups arrange it, and queues what has to be worked
 * out again. Flushing goes through the queue by depth, so that a parent settles its children's
 * sizes before they arrange their own. Groups ask each child for its demand, share out the room
 * and place the child in a slot; width comes before height throughout, since wrapped content needs
 * its width to know its height.
 */
#include "platform/toolkit/Layout.h"

#include <algorithm>

#include "runtime/ScratchLists.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// Each round settles at least one level of nesting; more than this means that two rectangles chase each other.
constexpr int MaxRounds = 32;

std::vector<Ref<RectTransform>> queued;
/// A rectangle of a round, by its depth and then its place in the queue.
using Queued = std::pair<std::pair<int, int>, Ref<RectTransform>>;

template <class T>
T* IfEnabled(T* component) {
    return component && component->IsEnabled() ? component : nullptr;
}

// The cast throws for content that is not a component, so every implementer has to be one.
bool IsInUse(const ILayoutContent* content) {
    return dynamic_cast<const Component&>(*content).IsEnabled();
}

bool IsArrangedByParent(const RectTransform& rect) {
    return !rect.IsFree() && rect.GetParentRect() && IfEnabled(rect.GetParentRect()->GetParts().Arranger);
}

// Rules out the fitter that is set to the other axis alone.
bool FitsOn(const SizeFitter* fitter, int axis) {
    return IfEnabled(fitter) && fitter->Axes != (axis == 0 ? FitAxes::Height : FitAxes::Width);
}

// None is 0 and a root is 1. In the queue a rectangle that is gone thus gets a depth too, and is
// skipped later.
int DepthOf(const RectTransform* rect) {
    return rect ? 1 + DepthOf(rect->GetParentRect()) : 0;
}

/// The anchor as shares of width and height from the top left.
Vector2 FromTopLeft(Anchor anchor) {
    return {PointOf(anchor).x, 1 - PointOf(anchor).y};
}

}  // namespace

void Layout::Flush() {
    // The round's list and the queue keep their room from frame to frame: something is queued in most frames of a
    // battle. The rectangles go by depth, and within one depth in the order queued, which the sort's key holds, so
    // that no sort needs a buffer of its own.
    static ScratchLists<Queued> lists;
    // What is still queued after the last round stays in the queue for the next flush.
    for (int round = 0; round < MaxRounds && !queued.empty(); ++round) {
        const auto batch = lists.Take();
        for (Ref<RectTransform>& rect : queued) {
            batch->push_back({{DepthOf(rect.Get()), static_cast<int>(batch->size())}, std::move(rect)});
        }
        // Emptied before anything is arranged, so that what gets queued meanwhile falls into the
        // next round.
        queued.clear();
        std::ranges::sort(*batch, {}, &Queued::first);
        for (const auto& [order, rect] : *batch) {
            if (!rect || !rect->isQueued) continue;
            // An inactive one is queued again when its components are enabled.
            if (rect->GetSceneObject()->IsActiveInHierarchy()) Arrange(*rect);
            // Cleared after arranging, so that a rectangle which touches itself on the way is not
            // queued again.
            rect->isQueued = false;
        }
    }
}

void Layout::Rebuild(RectTransform& rect) {
    // Settles what is pending first, so that the rectangle has the size its ancestors give it
    // before its own tree is done.
    Flush();
    ForgetMeasures(rect);
    ArrangeTree(rect);
}

// Goes through the whole tree because a group's measure is made of those of its children. A child
// without a rectangle ends its branch.
void Layout::ForgetMeasures(RectTransform& rect) {
    rect.measuredWidth.reset();
    rect.measuredHeight.reset();
    for (const auto& child : rect.GetChildren()) {
        if (RectTransform* childRect = RectTransform::Of(*child)) ForgetMeasures(*childRect);
    }
}

void Layout::ArrangeTree(RectTransform& rect) {
    Arrange(rect);
    rect.isQueued = false;
    for (const auto& child : rect.GetChildren()) {
        if (RectTransform* childRect = RectTransform::Of(*child)) ArrangeTree(*childRect);
    }
}

void Layout::Arrange(RectTransform& rect) {
    const RectTransform::Parts& parts = rect.GetParts();
    for (const int axis : {0, 1}) {
        // Under a group the parent sets the size, and takes the fitter into account in the child's
        // demand; fitting here as well would fight with it.
        if (!FitsOn(parts.Fitter, axis) || IsArrangedByParent(rect)) continue;
        const float preferred = axis == 0 ? PreferredWidth(rect) : PreferredHeight(rect, rect.size.x);
        // Adds the difference, as the size may partly come from stretched anchors. At a size of
        // 280 with a delta of -20, a preferred 200 makes the delta -100.
        rect.sizeDelta[axis] += std::max(preferred, parts.Fitter->Minimum[axis]) - rect.size[axis];
        // Brings the size up to date, which the height and the group below read.
        rect.Refresh();
    }
    if (const LayoutGroup* group = IfEnabled(parts.Arranger)) group->Arrange(rect.size);
}

// The widest content in use decides, and none gives 0. The result is kept until it is invalidated.
float Layout::PreferredWidth(const RectTransform& rect) {
    if (rect.measuredWidth) return *rect.measuredWidth;
    float width = 0;
    for (const ILayoutContent* content : rect.GetParts().Contents) {
        if (IsInUse(content)) width = std::max(width, content->GetPreferredWidth());
    }
    rect.measuredWidth = width;
    return width;
}

float Layout::PreferredHeight(const RectTransform& rect, float width) {
    // One width is remembered at a time; asking for another measures again and replaces it.
    if (rect.measuredHeight && rect.measuredHeight->x == width) return rect.measuredHeight->y;
    float height = 0;
    for (const ILayoutContent* content : rect.GetParts().Contents) {
        if (IsInUse(content)) height = std::max(height, content->GetPreferredHeight(width));
    }
    rect.measuredHeight = {width, height};
    return height;
}

void Layout::Invalidate(const SceneNode& node) {
    for (RectTransform* rect = RectTransform::Of(node); rect; rect = rect->parentRect) {
        rect->measuredWidth.reset();
        rect->measuredHeight.reset();
        Queue(*rect);
        // Beyond a rectangle that no group arranges, nothing depends on its measure, so the climb
        // ends there.
        if (!IsArrangedByParent(*rect)) return;
    }
}

void Layout::Queue(RectTransform& rect) {
    // Without a group or fitter there is nothing to work out, though the caller has still cleared
    // the measures.
    if (rect.isQueued || (!rect.GetParts().Arranger && !rect.GetParts().Fitter)) return;
    rect.isQueued = true;
    queued.emplace_back(&rect);
}

void Layout::Reset() {
    queued.clear();
}

// The first source that applies decides: a layout element, a wanted size, then the content.
// Lengths include the margin, so an element of 60 with margins of 5 and 5 asks for 70. A fixed
// length is not shrunk, but may still grow.
Layout::Demand Layout::DemandOf(const RectTransform& child, int axis, float width) {
    const RectTransform::Parts& parts = child.GetParts();
    const Vector2 margin = child.margin.Total();
    // Zero is a real preference; a negative value means none.
    if (IfEnabled(parts.Element) && parts.Element->GetPreferredSize()[axis] >= 0) {
        return {parts.Element->GetPreferredSize()[axis] + margin[axis], child.grow, true};
    }
    const bool fits = FitsOn(parts.Fitter, axis);
    if (!fits && child.wantedSize[axis] > 0) return {child.wantedSize[axis] + margin[axis], child.grow, true};
    // An empty rectangle has no length of its own, so it takes a share of the spare room even when
    // its grow is zero.
    if (parts.Contents.empty()) return {margin[axis], child.grow > 0 ? child.grow : 1, false};

    const float content = axis == 0 ? PreferredWidth(child) : PreferredHeight(child, width - margin.x);
    return {std::max(content, fits ? parts.Fitter->Minimum[axis] : 0) + margin[axis], child.grow, fits};
}

// The slot is measured from the parent's top left, downwards, with the margin inside it. With both
// anchors in that corner the delta is the size itself. Scaling happens about the pivot, so the way
// to the pivot is scaled: a slot at 10, 20 of 100 by 40 with a central pivot gives 60, -40, and at
// half scale 35, -30.
void Layout::Place(RectTransform& child, Rect slot, Vector2 scale) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = Vector2::Max(slot.Size() - child.margin.Total(), {});
    const Vector2 toPivot{child.margin.Left + child.sizeDelta.x * child.pivot.x,
                          child.margin.Top + child.sizeDelta.y * (1 - child.pivot.y)};
    child.anchoredPosition = {slot.x + toPivot.x * scale.x, -(slot.y + toPivot.y * scale.y)};
    child.Refresh();
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup> type) {
    type.Base<Behaviour>().With(RequiredComponent{&TypeOf<RectTransform>()}).Fields(FIELD(padding), FIELD(align));
}

// Asks for the child's own switch, so that items still count while the group is under an inactive
// parent.
bool LayoutGroup::IsItem(const RectTransform* rect) {
    return rect && !rect->IsFree() && rect->GetSceneObject()->IsActiveSelf();
}

std::vector<RectTransform*> LayoutGroup::Items() const {
    std::vector<RectTransform*> items;
    for (const auto& child : GetTransform()->GetChildren()) {
        RectTransform* rect = RectTransform::Of(*child);
        if (IsItem(rect)) items.push_back(rect);
    }
    return items;
}

void LinearLayout::Describe(TypeBuilder<LinearLayout> type) {
    type.Base<LayoutGroup>().Fields(FIELD(spacing), FIELD(reverse), FIELD(useChildScale));
}

// A mirrored child has a negative scale but takes up as much room.
Vector2 LinearLayout::ScaleOf(const RectTransform& child) const {
    const Vector3 scale = child.GetLocalScale();
    return useChildScale ? Vector2{std::abs(scale.x), std::abs(scale.y)} : Vector2::One;
}

void LinearLayout::FillSlots(std::vector<Slot>& slots) const {
    slots.clear();
    for (const auto& child : GetTransform()->GetChildren()) {
        RectTransform* rect = RectTransform::Of(*child);
        if (IsItem(rect)) slots.push_back({rect, ScaleOf(*rect), {}, {}});
    }
    if (reverse) std::ranges::reverse(slots);
}

template <class Pass>
auto LinearLayout::WithSlots(Pass pass) const {
    // The kept list spares an allocation, but can serve one pass at a time. A pass that starts
    // within another gets a list of its own, or it would overwrite the slots in use.
    if (slotRoomTaken) {
        std::vector<Slot> own;
        FillSlots(own);
        return pass(own);
    }
    struct Lease {
        bool& taken;
        // Gives the list back even if the pass throws.
        ~Lease() { taken = false; }
    };
    slotRoomTaken = true;
    const Lease lease{slotRoomTaken};
    FillSlots(slotRoom);
    return pass(slotRoom);
}

// Sets the slots' lengths on one axis and returns what they take up together, scaled. Without room
// they keep their natural lengths. The height of a slot is asked for at the width it already has,
// so axis 0 must be shared before axis 1.
float LinearLayout::Share(std::vector<Slot>& slots, int on, std::optional<float> room) const {
    float extent = on == axis && !slots.empty() ? spacing * float(slots.size() - 1) : 0;
    float growing = 0;
    float shrinkable = 0;
    for (Slot& slot : slots) {
        const Layout::Demand demand = slot.Demand = Layout::DemandOf(*slot.Child, on, slot.Size.x);
        float& length = slot.Size[on] = demand.Length;
        if (on != axis) {
            // Across the line, whatever is not fixed fills the room.
            if (room && !demand.IsFixed) length = *room;
            extent = std::max(extent, length * slot.Scale[on]);
            continue;
        }
        // Growers start from nothing, so that the room is divided by their grow and not by their
        // content.
        if (room && demand.Grow > 0 && !demand.IsFixed) length = 0;
        extent += length * slot.Scale[on];
        growing += demand.Grow * slot.Scale[on];
        if (!demand.IsFixed) shrinkable += length * slot.Scale[on];
    }
    if (on != axis || !room) return extent;

    const float spare = *room - extent;
    if (spare > 0 && growing > 0) {
        // In a room of 300 with a spacing of 10, a fixed 100 and two growers of 1 leave 180 spare,
        // so each grower gets 90. The sum of grows is weighted by scale, so scaled children fill
        // the room exactly.
        for (Slot& slot : slots) slot.Size[on] += spare * slot.Demand.Grow / growing;
        return *room;
    }
    if (spare >= 0 || shrinkable <= 0) return extent;
    // Two shrinkable lengths of 150 in a room of 200 lose 100 of 300 and end at 100 each. The
    // limit keeps lengths from going negative; fixed ones may still overflow.
    const float taken = std::min(-spare, shrinkable);
    for (Slot& slot : slots) {
        if (!slot.Demand.IsFixed) slot.Size[on] *= 1 - taken / shrinkable;
    }
    return extent - taken;
}

float LinearLayout::GetPreferredWidth() const {
    return WithSlots([this](std::vector<Slot>& slots) { return Share(slots, 0, {}) + padding.Total().x; });
}

float LinearLayout::GetPreferredHeight(float width) const {
    return WithSlots([this, width](std::vector<Slot>& slots) {
        // Run for the widths it leaves in the slots, which the heights below depend on.
        Share(slots, 0, width - padding.Total().x);
        return Share(slots, 1, {}) + padding.Total().y;
    });
}

void LinearLayout::Arrange(Vector2 size) const {
    WithSlots([this, size](std::vector<Slot>& slots) { ArrangeSlots(slots, size); });
}

void LinearLayout::ArrangeSlots(std::vector<Slot>& slots, Vector2 size) const {
    const Vector2 room = size - padding.Total();
    // Braces evaluate from left to right, which puts the widths before the heights.
    const Vector2 extent{Share(slots, 0, room.x), Share(slots, 1, room.y)};
    const Vector2 share = FromTopLeft(align);
    // Centred, an extent of 200 in a room of 300 starts at 50. An overflowing one starts below
    // zero and sticks out evenly on both sides.
    float along = (room[axis] - extent[axis]) * share[axis];
    for (const Slot& slot : slots) {
        const Vector2 seen = Vector2::Scale(slot.Size, slot.Scale);
        Vector2 corner = Vector2::Scale(room - seen, share);
        corner[axis] = along;
        Layout::Place(*slot.Child, {padding.Left + corner.x, padding.Top + corner.y, slot.Size.x, slot.Size.y},
                      slot.Scale);
        along += seen[axis] + spacing;
    }
}

struct GridLayout::Plan {
    int Columns;
    int Rows;
    Vector2 Cell;
    Vector2 Size;
};

void GridLayout::Describe(TypeBuilder<GridLayout> type) {
    type.Base<LayoutGroup>().Fields(FIELD(cellSize), FIELD(spacing), FIELD(columns), FIELD(startCorner));
}

GridLayout::Plan GridLayout::PlanFor(float width, int count) const {
    // One spacing is added because the last cell needs none: a width of 320 with cells of 100 and
    // gaps of 10 gives 330 / 110, three columns. The small allowance below keeps rounding from
    // losing a column.
    const float room = width - padding.Total().x + spacing.x;
    const int fitting = cellSize.x > 0 ? Math::FloorToInt((room + 0.01f) / (cellSize.x + spacing.x)) : 1;
    Plan plan{.Columns = std::max(1, columns > 0 ? columns : fitting), .Rows = 0, .Cell = cellSize, .Size = {}};
    // Rounds up: seven items in three columns make three rows.
    plan.Rows = count > 0 ? (count - 1) / plan.Columns + 1 : 0;
    // A cell without a width divides the room among the columns, and one without a height becomes
    // square.
    if (plan.Cell.x <= 0) plan.Cell.x = room / float(plan.Columns) - spacing.x;
    if (plan.Cell.y <= 0) plan.Cell.y = plan.Cell.x;
    // With a set number of columns a short first row keeps its places; otherwise it is aligned by itself.
    const Vector2 cells{float(columns > 0 ? columns : std::min(plan.Columns, count)), float(plan.Rows)};
    // With no items this would be minus one spacing, hence the lower bound.
    plan.Size = Vector2::Max(Vector2::Scale(cells, plan.Cell + spacing) - spacing, {});
    return plan;
}

float GridLayout::GetPreferredWidth() const {
    // Without a set number of columns it asks for room for all items in one row.
    const float count = float(columns > 0 ? columns : Items().size());
    return std::max(0.0f, count * (cellSize.x + spacing.x) - spacing.x) + padding.Total().x;
}

float GridLayout::GetPreferredHeight(float width) const {
    return PlanFor(width, int(Items().size())).Size.y + padding.Total().y;
}

void GridLayout::Arrange(Vector2 size) const {
    const std::vector<RectTransform*> items = Items();
    const Plan plan = PlanFor(size.x, int(items.size()));
    const Vector2 origin =
        Vector2{padding.Left, padding.Top} + Vector2::Scale(size - padding.Total() - plan.Size, FromTopLeft(align));
    for (int i = 0; i < std::ssize(items); ++i) {
        Vector2 corner = Vector2::Scale({float(i % plan.Columns), float(i / plan.Columns)}, plan.Cell + spacing);
        // Odd corners fill from the right and the last two from the bottom. In a plan 320 wide
        // with cells of 100, the first item goes to 220.
        if (int(startCorner) % 2 == 1) corner.x = plan.Size.x - plan.Cell.x - corner.x;
        if (int(startCorner) / 2 == 1) corner.y = plan.Size.y - plan.Cell.y - corner.y;
        Layout::Place(*items[i], {origin.x + corner.x, origin.y + corner.y, plan.Cell.x, plan.Cell.y});
    }
}

void LayoutElement::Describe(TypeBuilder<LayoutElement> type) {
    type.Base<Component>().Fields(FIELD(preferredWidth), FIELD(preferredHeight));
}

// A negative value withdraws the preference, and the child's demand then comes from its other
// sources.
void LayoutElement::SetPreferredWidth(float value) {
    preferredWidth = value;
    Layout::Invalidate(*this);
}

void LayoutElement::SetPreferredHeight(float value) {
    preferredHeight = value;
    Layout::Invalidate(*this);
}

void SizeFitter::Describe(TypeBuilder<SizeFitter> type) {
    type.Base<Component>().Fields(FIELD(Axes), FIELD(Minimum));
}

}  // namespace Quorvel
