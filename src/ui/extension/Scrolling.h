// Brings parts of a scroll view's content into sight, and keeps scrolling within a band.
#pragma once

#include <vector>

#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tween.h"

namespace Quorvel {

/// Names a section of the content, for links and the tutorial to scroll to.
class ScrollTag final : public Component {
public:
    static void Describe(TypeBuilder<ScrollTag> type);

    std::string Id;
};

namespace ScrollRectExtension {
/// The content's local position that puts a direct child's pivot at the viewport's.
Vector2 GetSnapToPositionToBringChildIntoView(const Ref<ScrollView>& view, const Ref<Transform>& child);
/// Goes as near to that position as the content's ends allow, and stops there.
void ScrollTo(const Ref<ScrollView>& view, const Ref<Transform>& child);
/// The same over time, in place of an earlier such tween. Not alive when an argument or the content is missing.
Tween DOScrollTo(const Ref<ScrollView>& view, const Ref<Transform>& child, float seconds, Ease ease = Ease::Default);
/// Only the middle one of three heights can be seen. It replaces all listeners of the view.
void LimitToActiveRange(const Ref<ScrollView>& view, float bottomInactive, float middleActive, float topInactive);
}  // namespace ScrollRectExtension

namespace ScrollViewFocusFunctions {
/// Centres an item at any depth, as far as the content allows.
void FocusOnItem(const Ref<ScrollView>& view, const Ref<RectTransform>& item);
/// Centres an item of a vertical list as near as the rows let it, with the viewport's top edge on the top of one of
/// `rows`, so that no row is cut there, and the item wholly in view. Where no row allows both, as at the list's ends,
/// the item is centred.
void FocusOnItemBetweenRows(const Ref<ScrollView>& view, const Ref<RectTransform>& item,
                            const std::vector<Ref<RectTransform>>& rows);
/// Scrolls a vertical list so that `row` stands at its top, `margin` below the top edge in the content's units, as
/// far as the content allows, where `item` then stands wholly in view; otherwise the list stays where it is.
void FocusWithRowAtTop(const Ref<ScrollView>& view, const Ref<RectTransform>& row, const Ref<RectTransform>& item,
                       float margin);
}  // namespace ScrollViewFocusFunctions

}  // namespace Quorvel
