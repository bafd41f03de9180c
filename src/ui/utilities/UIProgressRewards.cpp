/*
 * Sizes the strip from the maximum progress, places widgets along it and passes progress changes
 * on to the bar and refreshFunction. SetUpBar comes before Place, which reads the size that the
 * rebuilt layout gives rewardsParent.
 */
#include "ui/utilities/UIProgressRewards.h"

#include "platform/toolkit/Controls.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void AProgressRewards::Describe(TypeBuilder<AProgressRewards> type) {
    type.Base<Behaviour>().Fields(FIELD(root), FIELD(bar), FIELD(rewardsParent), FIELD(rewardTemplate),
                                  FIELD(templateSpacingMultiplier));
}

float AProgressRewards::Progress() const {
    return bar->GetValue();
}

Task<> AProgressRewards::Refresh(float progress) {
    bar->SetValue(progress);
    // Until refreshFunction is set, only the bar moves.
    return refreshFunction ? refreshFunction(progress) : CompletedTask();
}

// Each call takes a new ticket, so a second refresher silences the first even if it never runs.
// The weak reference makes a late call harmless once the strip is gone.
std::function<void()> AProgressRewards::GetInvalidatableRefresher(float progress) {
    return [self = Weak<AProgressRewards>(this), ticket = ++updateCounter, progress] {
        if (const auto strip = self.Lock(); strip && strip->updateCounter == ticket) strip->Refresh(progress).Forget();
    };
}

void AProgressRewards::SetUpBar(float currentProgress, float maxProgress) {
    bar->SetMinValue(0);
    bar->SetMaxValue(maxProgress);
    bar->SetValue(currentProgress);
    // A multiplier of 1.5, a template 80 high and a maximum of 10 give 1200.
    const float height = templateSpacingMultiplier * RectTransform::Of(*rewardTemplate)->GetHeight() * maxProgress;
    root->SetSizeDelta({root->GetSizeDelta().x, height});
    Layout::Rebuild(*root);
}

void AProgressRewards::Place(const Component& widget, float across, float up) const {
    RectTransform* rectangle = RectTransform::Of(widget);
    const float width = rectangle->GetWidth();
    const Vector2 room = rewardsParent->GetSize();
    const Vector2 anchorMin = rewardsParent->GetAnchorMin();
    const Vector2 anchorMax = rewardsParent->GetAnchorMax();
    // With a width of 100, a room of 400 by 1000 and anchors from 0 to 1, across 0.5 gives x 200
    // and up 0.25 gives y -250.
    rectangle->SetAnchoredPosition({width / 2 + Math::Clamp01(across) * (anchorMax.x * room.x - width),
                                    Math::Lerp(anchorMin.y, anchorMax.y, up) * room.y - room.y / 2});
}

Ref<Transform> AProgressRewards::RewardsParent() const {
    return rewardsParent;
}

}  // namespace Quorvel
