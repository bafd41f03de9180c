/*
 * Shows a number over a point in the world, moves, scales and fades it along curves, and then
 * hands it back to its pool. ShowNumber sets the colour, text and time left, and each update turns
 * that time into a share of the whole for Pose, until Finish ends the showing. A critical hit
 * swaps in its own duration and curves at each of these steps, so the flag must be set before the
 * time is chosen.
 */
#include "battle/hud/FloatingNumbers.h"

#include "battle/model/components/UnitComponents.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void DamageFadeOut::Describe(TypeBuilder<DamageFadeOut> type) {
    type.Base<ManagedPoolable>().Fields(
        FIELD(enemyColor), FIELD(allyColor), FIELD(critColor), FIELD(canvasGroup), FIELD(label), FIELD(heightOffset),
        FIELD(duration), FIELD(scaleCurve), FIELD(yDistance), FIELD(yCurve), FIELD(fadeCurve), FIELD(critDuration),
        FIELD(critScaleXCurve), FIELD(critScaleYCurve), FIELD(critYCurve), FIELD(critFadeCurve));
}

void DamageFadeOut::OnCreated() {
    canvas = FindInParents<Canvas>();
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
    SetAlpha(0);
}

void DamageFadeOut::OnSpawn() {
    ManagedPoolable::OnSpawn();
    SetAlpha(1);
}

void DamageFadeOut::OnDespawn() {
    SetAlpha(0);
    // Waiting in its pool, as after its rise: a field's worth of numbers built at loading takes no part in the frames
    // until each shows one.
    SetEnabled(false);
}

void DamageFadeOut::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

void DamageFadeOut::ShowNumber(int32_t value, Vector3 position, int32_t side) {
    SetEnabled(true);
    worldPosition = position;
    // Both old values are taken before the text is decided: a plain 25 followed by a critical 25
    // is the same number, yet the text must change to "25!". An unset last number equals no value,
    // so the first showing writes its text.
    const bool wasCritical = std::exchange(critical, side == CriticalSide);
    const bool sameNumber = std::exchange(lastNumber, value) == value;
    if (label) {
        if (critical) label->SetColor(critColor);
        if (side == EnemySide) label->SetColor(enemyColor);
        if (side == PlayerSide) label->SetColor(allyColor);
        if (!sameNumber || critical != wasCritical) label->SetText(std::to_string(value) + (critical ? "!" : ""));
    }
    if (!mainCamera) mainCamera = Camera::Main();
    remainingDuration = critical ? critDuration : duration;
    startAnimation = true;
    // Posed at once, so that a reused number does not appear where its last showing ended.
    Pose(0);
}

void DamageFadeOut::OnUpdate() {
    if (!startAnimation) return;
    if (remainingDuration > 0) {
        // The share runs from 0 towards 1: with 0.15 left of 0.6 seconds it is 0.75. A duration of
        // zero skips this division and finishes in the first update.
        Pose(1 - remainingDuration / (critical ? critDuration : duration));
        remainingDuration -= FrameTime::Delta();
    }
    if (remainingDuration <= 0) Finish();
}

void DamageFadeOut::Pose(float time) {
    SetAlpha((critical ? critFadeCurve : fadeCurve).Evaluate(time));
    const float width = (critical ? critScaleXCurve : scaleCurve).Evaluate(time);
    GetTransform()->SetLocalScale({width, critical ? critScaleYCurve.Evaluate(time) : width, width});
    if (!mainCamera) return;
    const float rise = heightOffset + yDistance * (critical ? critYCurve : yCurve).Evaluate(time);
    // Projected anew at each pose, so the number keeps to its place in the world while the camera
    // moves.
    const Vector3 place = mainCamera->WorldToScreenPoint(worldPosition);
    GetTransform()->SetPosition({place.x, place.y + rise * (canvas ? canvas->GetScaleFactor() : 1), 0});
}

void DamageFadeOut::Finish() {
    // Clearing the flag here makes a second call do nothing, so one showing goes back to the pool
    // once.
    if (!std::exchange(startAnimation, false)) return;
    SetAlpha(0);
    SetEnabled(false);
    poolManager->ReturnToPoolWithoutDisable(this);
}

}  // namespace Tarnwick
