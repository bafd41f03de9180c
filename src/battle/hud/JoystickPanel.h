// The on-screen joystick with which the player steers the hero, and the keys that do the same. A finger's offset from
// the stick's centre becomes the direction; the knob follows it and springs back on release. It is the hero's input
// during a battle. Positions are screen pixels, y up.
#pragma once

#include <optional>

#include "battle/model/BattleServices.h"
#include "platform/math/Curve.h"
#include "platform/scene/Behaviour.h"

namespace Quorvel {
class CanvasGroup;
class RectTransform;
}  // namespace Quorvel

namespace Tarnwick {

class JoystickPanel final : public Behaviour, public IPlayerInputSystem {
public:
    static void Describe(TypeBuilder<JoystickPanel> type);

    // The joystick setting's values.
    static constexpr int32_t FIXED = 0;
    static constexpr int32_t FLOATING = 1;
    static constexpr int32_t DYNAMIC = 2;
    static constexpr std::string_view ModeKey = "joystick_mode";
    /// The panel's alpha after a finger lifts.
    static constexpr float ReleasedAlpha = 0.3f;

    Vector2 InputDirection() const override { return inputDirection; }
    bool KnobAlreadyUsed() const { return knobAlreadyUsed; }

    void SetupJoystick(int32_t mode);
    void StartFtue(bool active);
    void ShowSprites(bool visible);
    void ResetJoystickPositionAfterBattle() { joystickScreenCenter = joystickOrigScreenCenter; }
    /// Moves the resting centre to the middle of the screen's width.
    void UpdateAfterResolutionChange();
    /// Keyboard or pad steering.
    void OnMove(Vector2 value) { inputDirection = value; }

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

    void FingerDown(int finger, Vector2 position);
    void FingerMove(int finger, Vector2 position);
    void FingerUp(int finger);
    void PlacePanel(Vector2 screenCenter);
    void PlaceKnob(Vector2 screenPosition);
    void UpdateAlpha();
    void SpringKnob();
    /// Where the stick waits between touches: the middle of the screen in the modes that follow the finger.
    void RestAtCentre();
    void OnResized();

    Ref<RectTransform> knobRectTransform;
    float joystickTouchRange = 200;
    float knobMovementRange = 150;
    Ref<SceneObject> ftueHand;
    float alphaTransitionDuration = 0.2f;
    float inactiveAlpha = 0.6f;
    float knobSpringTime = 0.15f;
    Curve knobSpring = Curve::Linear(0, 0, 1, 1);
    /// From the deflection, 0 to 1, to the length of the direction.
    Curve sensitivity = Curve::Linear(0, 0, 1, 1);

    Vector2 inputDirection{};
    Vector2 joystickScreenCenter{};
    Vector2 joystickOrigScreenCenter{};
    std::optional<int> movementFinger;
    Vector2 knobOrigPosition{};
    Vector2 knobLastPosition{};
    float knobSpringDuration = 0;
    float canvasScaleFactor = 1;
    Vector2Int screenSize{};
    float alphaIncrementSec = 2;
    float targetAlpha = 0.6f;
    Ref<CanvasGroup> canvasGroup;
    bool knobAlreadyUsed = false;
    bool floatingJoystick = true;
    bool draggableJoystick = true;
    float joystickTouchDetectionRange = 200;
};

}  // namespace Tarnwick
