/*
 * Small motions written straight to the transform on each update, and one fade that is handed to
 * an endless tween at the start. Pulsing and wiggling measure against the scale or rotation that
 * the object had when it was created or started, so that pose has to be in place by then. The
 * pulse and the spin wrap their counters round, and the wiggle takes its steps off its clock, so
 * long sessions do not build up large values.
 */
#include "battle/visuals/Animators.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void BillboardManual::UpdateMe() {
    if (!shouldBillboard) return;
    // Looked up again whenever the reference is empty. Until there is a main camera the object
    // keeps its rotation.
    if (!mainCamera) mainCamera = Camera::Main();
    if (mainCamera)
        GetTransform()->SetForward(GetTransform()->GetPosition() - mainCamera->GetTransform()->GetPosition());
}

// UpdateMe reads only the stored flag, so call this again after a child is switched on or off.
void BillboardManual::RefreshActivity() {
    const auto isActive = [](const Ref<Transform>& child) { return child->GetSceneObject()->IsActiveSelf(); };
    shouldBillboard = GetComponent<Renderer>() || std::ranges::any_of(GetTransform()->GetChildren(), isActive);
}

void PulsateManual::Describe(TypeBuilder<PulsateManual> type) {
    type.Base<Behaviour>().Fields(FIELD(scaleAmount), FIELD(period));
}

void PulsateManual::UpdateMe() {
    if (period <= 0) return;
    // Wraps after one growth and one shrinkage. With a period of 0.5 and a scaleAmount of 1.1, a
    // time of 0.75 ping-pongs to 0.25, half of the way, and gives 1.05 times the base scale.
    time = Math::Repeat(time + FrameTime::Delta(), 2 * period);
    GetTransform()->SetLocalScale(baseScale * Math::Lerp(1, scaleAmount, Math::PingPong(time, period) / period));
}

void Wiggle::Describe(TypeBuilder<Wiggle> type) {
    type.Base<Behaviour>().Fields(FIELD(tiltPerStep), FIELD(maxTilt), FIELD(updateTime));
}

float Wiggle::GetNextRandomFloat(float border) {
    return VisualRandom.Range(-border, border);
}

void Wiggle::OnUpdate() {
    time += FrameTime::Delta();
    while (time > updateTime) {
        // A long frame catches up: 0.25 s with an updateTime of 0.1 makes two steps and keeps
        // 0.05. With an updateTime of 0 the clock drops to 0, which ends the loop after one step.
        time = updateTime > 0 ? time - updateTime : updateTime;
        // The random values are quaternion components, not degrees: 0.1 on one axis alone turns by
        // about 11.4 degrees.
        const Quaternion tilt{GetNextRandomFloat(tiltPerStep), GetNextRandomFloat(tiltPerStep),
                              GetNextRandomFloat(tiltPerStep), 1};
        const Quaternion candidate = (GetTransform()->GetLocalRotation() * tilt).Normalized();
        // A step that would lean too far is dropped, and the object waits for a later draw that
        // stays within the limit.
        if (Quaternion::Angle(baseRotation, candidate) < maxTilt) GetTransform()->SetLocalRotation(candidate);
    }
}

void Rotate::Describe(TypeBuilder<Rotate> type) {
    type.Base<Behaviour>().Fields(FIELD(rotationSpeed));
}

void Rotate::OnUpdate() {
    lastRotation = Math::Repeat(lastRotation + FrameTime::Delta() * rotationSpeed, 360);
    // Only x and z are read back. A heading set by other code is overwritten on the next update.
    GetTransform()->SetEulerAngles(GetTransform()->GetEulerAngles().WithY(lastRotation));
}

void MaterialPulsate::Describe(TypeBuilder<MaterialPulsate> type) {
    type.Base<Behaviour>().Fields(FIELD(targetRenderer), FIELD(endValue), FIELD(duration));
}

void MaterialPulsate::OnStart() {
    if (!targetRenderer) return;
    Tweens::Field(targetRenderer, &Renderer::Tint, targetRenderer->Tint.WithAlpha(endValue), duration)
        .Eased(Ease::InOutCubic)
        .Looped(Tween::Forever, LoopStyle::Yoyo);
}

}  // namespace Tarnwick
