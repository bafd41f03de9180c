/*
 * Turns touches, or the keys when no finger steers, into the direction that the battle reads. Each
 * update first adapts to a changed screen size, then handles the pointer events in order, and last
 * moves the panel's alpha and the knob's spring on by one frame. The first accepted touch owns the
 * stick until it lifts, and the mode decides whether the centre stays, jumps to the touch or is
 * also dragged along. The centre, the ranges and the knob's positions are shared by all these
 * steps and are kept in screen pixels.
 */
#include "battle/hud/JoystickPanel.h"

#include <algorithm>
#include <utility>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "platform/device/Preferences.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Pointer.h"
#include "platform/toolkit/RectTransform.h"

namespace Tarnwick {

namespace {

constexpr const char* JoystickStep = "Joystick";
constexpr const char* SkillChoiceStep = "SkillChoice";
constexpr float TinyLength = 0.00001f;

// An offset of nearly no length gives no direction, which also keeps a touch exactly on the centre
// from dividing by zero.
Vector2 Direction(Vector2 offset, float length) {
    return length <= TinyLength ? Vector2{} : offset / length;
}

/// The middle of a rectangle on the screen, wherever its pivot lies.
Vector2 CentreOf(const RectTransform& rect) {
    return rect.GetScreenRect().Center();
}

// Moves by the difference between the two centres, so the rectangle's pivot may lie anywhere.
void MoveCentreTo(RectTransform& rect, Vector2 screenCentre) {
    rect.SetPosition(rect.GetPosition() + Vector3::FromXY(screenCentre - CentreOf(rect)));
}

}  // namespace

void JoystickPanel::Describe(TypeBuilder<JoystickPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(knobRectTransform), FIELD(joystickTouchRange), FIELD(knobMovementRange),
                                  FIELD(ftueHand), FIELD(alphaTransitionDuration), FIELD(inactiveAlpha),
                                  FIELD(knobSpringTime), FIELD(knobSpring), FIELD(sensitivity));
}

void JoystickPanel::OnCreated() {
    // The template places the stick where a thumb finds it; that is where it rests.
    const auto rect = GetComponent<RectTransform>();
    joystickScreenCenter = rect ? CentreOf(*rect) : Vector2{};
    joystickOrigScreenCenter = joystickScreenCenter;
    screenSize = Display::GetSize();
    canvasGroup = GetComponent<CanvasGroup>();
    if (const auto canvas = GetSceneObject()->FindInParents<Canvas>()) canvasScaleFactor = canvas->GetScaleFactor();
    // Alpha per second, such that the way from the inactive alpha to 1 takes the transition's
    // duration: (1 - 0.6) / 0.2 is 2 per second.
    alphaIncrementSec = (1 - inactiveAlpha) / alphaTransitionDuration;
    targetAlpha = inactiveAlpha;
    knobOrigPosition = knobRectTransform ? CentreOf(*knobRectTransform) : joystickScreenCenter;
    // The ranges come in canvas units and are pixels from here on: 200 at a scale of 1.5 becomes
    // 300. OnResized relies on the stored scale being the one already multiplied in.
    joystickTouchRange *= canvasScaleFactor;
    knobMovementRange *= canvasScaleFactor;
    StartFtue(false);

    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    knobAlreadyUsed = onboarding && onboarding->IsTutorialFinished(JoystickStep);
    if (onboarding && !knobAlreadyUsed) onboarding->FinishTutorial(JoystickStep);
}

void JoystickPanel::OnResized() {
    // The stick keeps its share of the screen's height, and its ranges scale with the canvas.
    const Vector2Int size = std::exchange(screenSize, Display::GetSize());
    // A centre 480 pixels up a screen 1920 high moves to 600 on one 2400 high. The width needs no
    // such step, as the centre goes to the middle of it below.
    if (size.y > 0) joystickOrigScreenCenter.y *= static_cast<float>(screenSize.y) / static_cast<float>(size.y);
    const auto canvas = GetSceneObject()->FindInParents<Canvas>();
    const float scale = canvas ? canvas->GetScaleFactor() : 1;
    if (canvasScaleFactor > 0) {
        // Takes the old scale out and puts the new one in: 300 pixels at 1.5 become 400 at 2. The
        // detection range scales alike, so it keeps its proportion to the touch range without the
        // mode being set up again.
        joystickTouchRange *= scale / canvasScaleFactor;
        knobMovementRange *= scale / canvasScaleFactor;
        joystickTouchDetectionRange *= scale / canvasScaleFactor;
    }
    canvasScaleFactor = scale;
    UpdateAfterResolutionChange();
    // A stick in use is not pulled from under its finger; the spring after the release brings it
    // to rest.
    if (!movementFinger) {
        joystickScreenCenter = joystickOrigScreenCenter;
        RestAtCentre();
    }
}

void JoystickPanel::UpdateAfterResolutionChange() {
    joystickOrigScreenCenter.x = static_cast<float>(Display::GetSize().x / 2);
}

void JoystickPanel::OnEnabled() {
    // The mode is read at each enabling, so a choice saved while the panel was off takes effect
    // here.
    SetupJoystick(Preferences::GetInt(ModeKey, DYNAMIC));
}

// The lift of a finger may go unseen while the panel is off, so the finger is forgotten and the
// direction zeroed; otherwise the hero could keep walking and no new finger could take the stick.
void JoystickPanel::OnDisabled() {
    movementFinger.reset();
    inputDirection = {};
    targetAlpha = ReleasedAlpha;
}

void JoystickPanel::SetupJoystick(int32_t mode) {
    floatingJoystick = mode != FIXED;
    draggableJoystick = mode == DYNAMIC;
    // A fixed stick accepts touches up to three times its touch range away, 600 for 200. In the
    // other modes the centre has already moved to the touch when the distance is checked.
    joystickTouchDetectionRange = mode == FIXED ? 3 * joystickTouchRange : joystickTouchRange;
    joystickScreenCenter = joystickOrigScreenCenter;
}

void JoystickPanel::StartFtue(bool active) {
    if (ftueHand) ftueHand->SetActive(active);
}

void JoystickPanel::ShowSprites(bool visible) {
    for (const auto& image : GetSceneObject()->FindAllInChildren<Image>()) image->SetEnabled(visible);
}

void JoystickPanel::OnUpdate() {
    if (Display::GetSize() != screenSize) OnResized();
    for (const PointerEvent& event : Input::PointerEvents()) {
        switch (event.Type) {
            case PointerEvent::Kind::Down: FingerDown(event.Finger, event.Position); break;
            case PointerEvent::Kind::Move:
                if (event.IsPressed) FingerMove(event.Finger, event.Position);
                break;
            case PointerEvent::Kind::Up: FingerUp(event.Finger); break;
        }
    }
    // Keys steer while no finger does.
    if (!movementFinger) OnMove(Input::MoveAxis());
    UpdateAlpha();
    SpringKnob();
}

void JoystickPanel::FingerDown(int finger, Vector2 position) {
    // A touch on a button, a card or a window belongs to them, not to the stick.
    if (Pointers::HitTest(position)) return;
    if (floatingJoystick) joystickScreenCenter = position;
    knobOrigPosition = joystickScreenCenter;
    PlacePanel(joystickScreenCenter);
    if (!movementFinger) {
        // A touch too far away leaves the stick without a finger, so its later moves are ignored.
        if ((position - joystickScreenCenter).Length() >= joystickTouchDetectionRange) return;
        movementFinger = finger;
    }
    targetAlpha = 1;
    knobSpringDuration = 0;
}

void JoystickPanel::FingerMove(int finger, Vector2 position) {
    if (!movementFinger || *movementFinger != finger) return;
    // Drags before the skill choice step is finished leave the flag unset. The first one after it
    // finishes the joystick step, and the flag then spares later drags the lookup.
    if (!knobAlreadyUsed) {
        const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
        if (onboarding && onboarding->IsTutorialFinished(SkillChoiceStep)) {
            knobAlreadyUsed = true;
            onboarding->FinishTutorial(JoystickStep);
            Log::Debug("FTUE: joystick first time used.");
        }
    }
    const Vector2 offset = position - joystickScreenCenter;
    const float length = offset.Length();
    float deflection = length / joystickTouchRange;
    if (draggableJoystick && deflection > 1) {
        // Drags the centre after the finger by what exceeds the range: 250 pixels away with a
        // range of 200 shifts it by 50, leaving the finger at the edge. The knob's resting place
        // shifts too, since the spring returns to it. The offset measured before the shift still
        // serves below, as the shift lies along the same line.
        const Vector2 shift = offset - Direction(offset, length) * joystickTouchRange;
        joystickScreenCenter += shift;
        knobOrigPosition += shift;
        PlacePanel(joystickScreenCenter);
        deflection = 1;
    }
    const Vector2 direction = Direction(offset, length) * sensitivity.Evaluate(deflection);
    inputDirection = direction;
    // With the linear curve, a finger 100 pixels out of 200 gives a direction of length 0.5, and
    // the knob sits 75 pixels out when its range is 150.
    PlaceKnob(joystickScreenCenter + direction * knobMovementRange);
}

void JoystickPanel::FingerUp(int finger) {
    // When no finger steers, the lift of any finger also passes, and it springs the knob to rest
    // from wherever it is.
    if (!movementFinger || *movementFinger == finger) {
        knobLastPosition = knobRectTransform ? CentreOf(*knobRectTransform) : joystickScreenCenter;
        knobSpringDuration = knobSpringTime;
        movementFinger.reset();
        inputDirection = {};
    }
    targetAlpha = ReleasedAlpha;
}

void JoystickPanel::PlacePanel(Vector2 screenCenter) {
    if (const auto rect = GetComponent<RectTransform>()) MoveCentreTo(*rect, screenCenter);
}

void JoystickPanel::PlaceKnob(Vector2 screenPosition) {
    if (knobRectTransform) MoveCentreTo(*knobRectTransform, screenPosition);
}

void JoystickPanel::RestAtCentre() {
    // The modes that follow the finger go back to the middle of the width; a fixed stick stays at
    // the centre it has.
    if (floatingJoystick) {
        joystickScreenCenter = {static_cast<float>(Display::GetSize().x / 2), joystickOrigScreenCenter.y};
    }
    PlacePanel(joystickScreenCenter);
    knobOrigPosition = joystickScreenCenter;
    PlaceKnob(joystickScreenCenter);
}

void JoystickPanel::UpdateAlpha() {
    if (!canvasGroup) return;
    const float step = alphaIncrementSec * FrameTime::Delta();
    const float alpha = canvasGroup->GetAlpha();
    if (alpha < targetAlpha) canvasGroup->SetAlpha(std::min(alpha + step, 1.0f));
    // Stops at the target: at 2 per second, the fade from 1 to the released 0.3 takes 0.35
    // seconds.
    if (alpha > targetAlpha) canvasGroup->SetAlpha(std::max(alpha - step, targetAlpha));
}

void JoystickPanel::SpringKnob() {
    if (movementFinger || knobSpringDuration <= 0) return;
    // Progress grows as the time left shrinks: with 0.05 left of 0.15 seconds it is about 0.67.
    // During the spring the knob alone moves; the panel goes to its resting place when the time is
    // up.
    const float progress = knobSpringTime > 0 ? (knobSpringTime - knobSpringDuration) / knobSpringTime : 1;
    PlaceKnob(knobLastPosition + (knobOrigPosition - knobLastPosition) * knobSpring.Evaluate(progress));
    knobSpringDuration -= FrameTime::Delta();
    if (knobSpringDuration > 0) return;
    RestAtCentre();
    knobSpringDuration = 0;
}

}  // namespace Tarnwick
