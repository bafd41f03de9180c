/*
 * Lets a scene object swell from zero to its own size, and starts a timeline on a key. The growth
 * is driven by the shared update service: creation prepares the callback, enabling registers it
 * and disabling takes it back, so creation has to come before the first enabling.
 */
#include "game/tutorial/TimelineComponents.h"

#include "framework/core/CommonLocator.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "runtime/TypeBuilder.h"
#include "services/updates/UpdateManager.h"

namespace Tarnwick {

void UpScaleOnAwake::Describe(TypeBuilder<UpScaleOnAwake> type) {
    type.Base<Behaviour>().Fields(FIELD(targetTime));
}

void UpScaleOnAwake::OnCreated() {
    // Read before the next line sets the scale to zero, or there would be no size to grow to.
    scale = GetTransform()->GetLocalScale();
    GetTransform()->SetLocalScale(Vector3::Zero);
    currentTime = 0;
    scaling = true;
    updateManager = CommonLocator::TryGet<IUpdateManager>();
    updateMeAction = BindWeak(this, &UpScaleOnAwake::UpdateMe);
}

void UpScaleOnAwake::OnEnabled() {
    if (updateManager) actionId = updateManager->RegisterUpdateMethod(updateMeAction);
}

void UpScaleOnAwake::OnDisabled() {
    // The id goes back to -1 as it is handed over, so a second disable does not unregister twice.
    if (updateManager && actionId >= 0) updateManager->UnregisterUpdateMethod(std::exchange(actionId, -1));
}

void UpScaleOnAwake::UpdateMe() {
    if (!scaling) return;
    currentTime += FrameTime::Delta();
    if (currentTime >= targetTime) {
        currentTime = targetTime;
        scaling = false;
    }
    // A time of zero or less has nothing to grow over.
    const float left = targetTime > 0 ? Math::Clamp01((targetTime - currentTime) / targetTime) : 0;
    // With a target of 0.5 and 0.125 seconds passed, left is 0.75 and the object stands at a
    // quarter of its scale.
    GetTransform()->SetLocalScale(scale + (Vector3::Zero - scale) * left);
}

void PlayTimelineOnSpace::Describe(TypeBuilder<PlayTimelineOnSpace> type) {
    type.Base<Behaviour>();
}

void PlayTimelineOnSpace::OnUpdate() {
    if (Input::WasKeyReleased(InputKey::Space) && director) director->Play();
}

}  // namespace Tarnwick
