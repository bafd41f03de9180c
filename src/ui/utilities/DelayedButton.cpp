/*
 * Holds touches off in two ways at once: OnEnabled sets a deadline that AcceptsHit compares with
 * the clock, and starts a task that switches the graphic's RaycastTarget off and later on again.
 */
#include "ui/utilities/DelayedButton.h"

#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "ui/extension/playables/APlayable.h"

namespace Quorvel {

void DelayedButton::Describe(TypeBuilder<DelayedButton> type) {
    type.Base<Behaviour>().Fields(FIELD(delayTimeInSeconds));
}

void DelayedButton::OnEnabled() {
    const auto graphic = GetComponent<Graphic>();
    if (!graphic) {
        Log::Error("No graphic component found on " + GetName() + " (" +
                   SceneObjectExtensions::GetHierarchyPath(GetSceneObject()) + ")");
        return;
    }
    // Enabled at 10 s with a delay of 0.5, it refuses touches until 10.5; enabled again at 10.2,
    // it keeps 10.5.
    if (FrameTime::Now() >= delayedUntil) delayedUntil = FrameTime::Now() + delayTimeInSeconds;
    MakeNonRaycastable(graphic, delayTimeInSeconds).Forget();
}

bool DelayedButton::AcceptsHit(Vector2 /*screenPoint*/) const {
    return FrameTime::Now() >= delayedUntil;
}

Task<> DelayedButton::MakeNonRaycastable(Ref<Graphic> graphic, float seconds) {
    // Also met when an earlier call is still waiting; that call switches it on again.
    if (!graphic->RaycastTarget) co_return;
    graphic->RaycastTarget = false;
    co_await ScaledDelaySeconds(seconds);
    if (graphic) graphic->RaycastTarget = true;
}

}  // namespace Quorvel
