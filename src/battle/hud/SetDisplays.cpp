/*
 * Puts the numbers, overlays and flags of the gear sets on their HUD modules. Most are plain
 * setters whose callers own the state and the time; DinoBuffStatePanelWidget alone runs its own
 * countdowns. It maps each buff to a child widget when created, Show records the time in data and
 * lists the buff in actives, and OnUpdate counts the listed ones down and hides each as it ends.
 */
#include "battle/hud/SetDisplays.h"

#include <cmath>

#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

// Rounds to the nearest whole number, so 2.6 reads 3 and 0.4 already reads 0.
void ShowNumber(const Ref<Label>& label, float value) {
    if (label) label->SetText(std::to_string(Numeric::RoundToInt(value)));
}

}  // namespace

void BloodedStateDisplay::Describe(TypeBuilder<BloodedStateDisplay> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(overlay), FIELD(timer));
}

void BloodedStateDisplay::Activate() {
    // The overlay and the timer are opposites: the overlay shows only while the state is off.
    // OnEnabled calls Deactivate, so the module starts in that form.
    if (overlay) overlay->SetEnabled(false);
    if (timer) timer->GetSceneObject()->SetActive(true);
}

void BloodedStateDisplay::Deactivate() {
    if (overlay) overlay->SetEnabled(true);
    if (timer) timer->GetSceneObject()->SetActive(false);
}

void BloodedStateDisplay::UpdateTime(float seconds) {
    ShowNumber(timer, seconds);
}

void GrimCollectionStackDisplay::Describe(TypeBuilder<GrimCollectionStackDisplay> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(grimStackCounter), FIELD(reviveAvailableFlag), FIELD(overlay));
}

void GrimCollectionStackDisplay::SetCounter(int32_t counter) {
    if (grimStackCounter) grimStackCounter->SetText(std::to_string(counter));
}

void GrimCollectionStackDisplay::SetOverlay(float ratio) {
    if (overlay) overlay->SetFillAmount(ratio);
}

void GrimCollectionStackDisplay::ToggleReviveAvailabilityFlag(bool available) {
    if (reviveAvailableFlag) reviveAvailableFlag->SetActive(available);
}

void BlizzardStateDisplay::Describe(TypeBuilder<BlizzardStateDisplay> type) {
    type.Base<AUIBattleModule>();
}

void ShadowStateDisplay::Describe(TypeBuilder<ShadowStateDisplay> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(timerLabel), FIELD(overlay));
}

void ShadowStateDisplay::UpdateTimeLeft(float value) {
    ShowNumber(timerLabel, value);
}

void ShadowStateDisplay::SetShadowStateActive(bool active) {
    // The overlay covers the module while the shadow state is off, hence the negation.
    if (overlay) overlay->SetActive(!active);
}

void DinoSnackWidget::Describe(TypeBuilder<DinoSnackWidget> type) {
    type.Base<Component>().Fields(FIELD(dinoDropType), FIELD(enhancementType), FIELD(timerLabel), FIELD(content),
                                  FIELD(overlay));
}

void DinoBuffStatePanelWidget::Describe(TypeBuilder<DinoBuffStatePanelWidget> type) {
    type.Base<AUIBattleModule>();
}

void DinoBuffStatePanelWidget::OnCreated() {
    AUIBattleModule::OnCreated();
    // Inactive children are included because a countdown's widget is hidden whenever it isn't
    // running.
    for (const auto& widget : GetSceneObject()->FindAllInChildren<DinoSnackWidget>(Inactive::Include)) {
        // The map holds one widget for each buff, so a second one could never be reached by Show;
        // it fails at creation instead.
        if (!enhancementWidgets.TryAdd(widget->enhancementType, widget))
            throw InvalidOperationException("The Dino panel has two widgets of one buff.");
    }
}

void DinoBuffStatePanelWidget::OnBattleStart() {
    for (const auto& [enhancement, widget] : enhancementWidgets) widget->GetSceneObject()->SetActive(false);
}

void DinoBuffStatePanelWidget::Show(DropEnhancement enhancement, float seconds) {
    GetSceneObject()->SetActive(true);
    const auto* widget = enhancementWidgets.Find(enhancement);
    // Leaving before actives changes keeps the rule that each listed buff has a widget, which
    // OnUpdate relies on when it calls at.
    if (!widget) return;
    (*widget)->GetSceneObject()->SetActive(true);
    // A buff is listed once at most; a second entry would take the frame's time off it twice.
    if (std::ranges::count(actives, enhancement) == 0) actives.push_back(enhancement);
    // Seconds left and the full length are both replaced, so a restart with another length fills
    // the overlay from 1 again.
    data[enhancement] = {seconds, seconds};
    ShowNumber((*widget)->timerLabel, seconds);
    if ((*widget)->overlay) (*widget)->overlay->SetFillAmount(1);
}

void DinoBuffStatePanelWidget::OnUpdate() {
    const float frame = FrameTime::Delta();
    for (size_t i = 0; i < actives.size();) {
        const auto enhancement = actives[i];
        // These are references, so the subtraction below is kept in data for the next frame.
        auto& [left, total] = data[enhancement];
        const auto& widget = enhancementWidgets.at(enhancement);
        // A countdown that would reach zero in this frame ends now, so no negative time is shown:
        // 0.01 left in a frame of 0.016 is over.
        if (left <= frame) {
            widget->GetSceneObject()->SetActive(false);
            actives.erase(actives.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing moves the next buff into slot i, so i stays as it is; advancing would skip
            // that buff for a frame.
            continue;
        }
        left -= frame;
        ShowNumber(widget->timerLabel, left);
        // 3 seconds left of 12 fill a quarter of the overlay.
        if (widget->overlay) widget->overlay->SetFillAmount(total > 0 ? left / total : 0);
        ++i;
    }
}

}  // namespace Tarnwick
