/*
 * Turns the language's direction into layout settings. The shared ShowLanguage asks the texts for
 * the direction and passes it to the SetLayout of the concrete component, which finds its target
 * on first use. Each SetLayout works out the result for the given direction instead of toggling,
 * so repeating a call changes nothing.
 */
#include "services/texts/LayoutSetters.h"

#include "framework/core/CommonLocator.h"
#include "runtime/TypeInfo.h"
#include "services/texts/ITextsApi.h"

namespace Quorvel {

namespace {

/// Puts the children on the side where reading starts, unless they are centred.
void MirrorAlignment(LayoutGroup& group, bool rightToLeft) {
    // Anchors run in rows of three, so the remainder is the column: 0, 1 or 2. Right to left, 3
    // becomes 3 - 0 + 2 = 5; back again, 5 becomes 5 - 2 + 0 = 3.
    const auto alignment = static_cast<int32_t>(group.GetAlignment());
    const int32_t column = alignment % 3;
    if (column != 1) group.SetAlignment(static_cast<Anchor>(alignment - column + (rightToLeft ? 2 : 0)));
}

}  // namespace

bool LayoutLocalizationSetter::ShowLanguage() {
    // Without texts the layout stays as it is. The result is false even after mirroring, so
    // LoadString does not raise OnChanged for these components.
    if (const auto texts = CommonLocator::TryGet<ITextsApi>()) SetLayout(texts->IsCurrentRightToLeft());
    return false;
}

void HorizontalLayoutLocalizationSetter::Describe(TypeBuilder<HorizontalLayoutLocalizationSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(horizontalLayout));
}

void HorizontalLayoutLocalizationSetter::SetLayout(bool rightToLeft) {
    if (!horizontalLayout) horizontalLayout = GetComponent<RowLayout>();
    horizontalLayout->SetReversed(rightToLeft);
    MirrorAlignment(*horizontalLayout, rightToLeft);
}

void GridLayoutLocalizationSetter::Describe(TypeBuilder<GridLayoutLocalizationSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(gridLayout));
}

void GridLayoutLocalizationSetter::SetLayout(bool rightToLeft) {
    using enum GridCorner;
    if (!gridLayout) gridLayout = GetComponent<GridLayout>();
    // The corners below BottomLeft are the top ones. Only the side changes, so a grid that fills
    // from the bottom keeps doing so.
    if (gridLayout->GetStartCorner() < BottomLeft) {
        gridLayout->SetStartCorner(rightToLeft ? TopRight : TopLeft);
    } else {
        gridLayout->SetStartCorner(rightToLeft ? BottomRight : BottomLeft);
    }
    MirrorAlignment(*gridLayout, rightToLeft);
}

void RectTransformLocalizationSetter::Describe(TypeBuilder<RectTransformLocalizationSetter> type) {
    type.Base<Behaviour>().Fields(FIELD(rectTransform));
}

void RectTransformLocalizationSetter::SetLayout(bool rightToLeft) {
    if (!rectTransform) rectTransform = GetTransform();
    // Kept from the first call, before any flip, since later calls would otherwise start from a
    // mirrored scale. With x = 2, right to left gives -2 however often it is applied, and left to
    // right gives 2 again.
    if (!leftToRightScale) leftToRightScale = rectTransform->GetLocalScale();
    rectTransform->SetLocalScale(leftToRightScale->WithX(rightToLeft ? -leftToRightScale->x : leftToRightScale->x));
}

}  // namespace Quorvel
