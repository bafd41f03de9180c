/*
 * Compares the screen's orientation with the stored one each frame and raises an event when it
 * differs.
 */
#include "engine/bridge/EngineBridge.h"

#include "platform/scene/Display.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

void EngineBridge::Describe(TypeBuilder<EngineBridge> type) {
    type.Base<BaseBehaviour>();
}

ScreenOrientation OrientationOfScreen() {
    const Vector2Int size = Display::GetSize();
    return size.x > size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void EngineBridge::OnAwake() {
    // Stored directly, so the first reading raises no event.
    screenOrientation = OrientationOfScreen();
    OnDontDestroyOnLoad();
}

void EngineBridge::OnUpdate() {
    BaseBehaviour::OnUpdate();
    SetScreenOrientation(OrientationOfScreen());
}

void EngineBridge::SetScreenOrientation(Quorvel::ScreenOrientation value) {
    if (value == screenOrientation) return;
    // Stored before the event, so a handler that reads the bridge sees the new value.
    screenOrientation = value;
    OnScreenOrientationChange(value);
}

}  // namespace Quorvel
