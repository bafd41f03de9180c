#include "battle/hud/SetDisplays.h"

#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

void ShowNumber(const Ref<Label>& label, float value) {
    if (label) label->SetText(std::to_string(Numeric::RoundToInt(value)));
}

}  // namespace

void BloodedStateDisplay::Describe(TypeBuilder<BloodedStateDisplay> type) {
    type.Base<AUIBattleModule>().Fields(FIELD(overlay), FIELD(timer));
}

void BloodedStateDisplay::Activate() {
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
    if (overlay) overlay->SetActive(!active);
}

}  // namespace Tarnwick
