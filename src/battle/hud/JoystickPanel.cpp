#include "battle/hud/JoystickPanel.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "platform/device/Preferences.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/RectTransform.h"

namespace Tarnwick {

namespace {

constexpr const char* JoystickStep = "Joystick";
constexpr const char* SkillChoiceStep = "SkillChoice";
constexpr float TinyLength = 0.00001f;

Vector2 Direction(Vector2 offset, float length) {
    return length <= TinyLength ? Vector2{} : offset / length;
}

}  // namespace

void JoystickPanel::Describe(TypeBuilder<JoystickPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(knobRectTransform), FIELD(joystickTouchRange), FIELD(knobMovementRange),
                                  FIELD(ftueHand), FIELD(alphaTransitionDuration), FIELD(inactiveAlpha),
                                  FIELD(knobSpringTime), FIELD(knobSpring), FIELD(sensitivity));
}

void JoystickPanel::OnCreated() {
    // At rest the stick waits low in the middle of the screen, where a thumb finds it.
    const Vector2Int screen = Display::GetSize();
    joystickScreenCenter = {static_cast<float>(screen.x / 2), static_cast<float>(screen.y) * RestHeight};
    joystickOrigScreenCenter = joystickScreenCenter;
    canvasGroup = GetComponent<CanvasGroup>();
    if (const auto canvas = GetSceneObject()->FindInParents<Canvas>()) canvasScaleFactor = canvas->GetScaleFactor();
    alphaIncrementSec = (1 - inactiveAlpha) / alphaTransitionDuration;
    targetAlpha = inactiveAlpha;
    knobOrigPosition = joystickScreenCenter;
    joystickTouchRange *= canvasScaleFactor;
    knobMovementRange *= canvasScaleFactor;
    StartFtue(false);

    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    knobAlreadyUsed = onboarding && onboarding->IsTutorialFinished(JoystickStep);
    if (onboarding && !knobAlreadyUsed) onboarding->FinishTutorial(JoystickStep);
}

void JoystickPanel::OnEnabled() {
    SetupJoystick(Preferences::GetInt(ModeKey, DYNAMIC));
}

void JoystickPanel::OnDisabled() {
    movementFinger.reset();
    inputDirection = {};
    targetAlpha = ReleasedAlpha;
}

void JoystickPanel::SetupJoystick(int32_t mode) {
    floatingJoystick = mode != FIXED;
    draggableJoystick = mode == DYNAMIC;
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
    if (floatingJoystick) joystickScreenCenter = position;
    knobOrigPosition = joystickScreenCenter;
    PlacePanel(joystickScreenCenter);
    if (!movementFinger) {
        if ((position - joystickScreenCenter).Length() >= joystickTouchDetectionRange) return;
        movementFinger = finger;
    }
    targetAlpha = 1;
    knobSpringDuration = 0;
}

void JoystickPanel::FingerMove(int finger, Vector2 position) {
    if (!movementFinger || *movementFinger != finger) return;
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
        const Vector2 shift = offset - Direction(offset, length) * joystickTouchRange;
        joystickScreenCenter += shift;
        knobOrigPosition += shift;
        PlacePanel(joystickScreenCenter);
        deflection = 1;
    }
    const Vector2 direction = Direction(offset, length) * sensitivity.Evaluate(deflection);
    inputDirection = direction;
    PlaceKnob(joystickScreenCenter + direction * knobMovementRange);
}

void JoystickPanel::FingerUp(int finger) {
    if (!movementFinger || *movementFinger == finger) {
        knobLastPosition = knobRectTransform ? knobRectTransform->GetAnchoredPosition() : Vector2{};
        knobSpringDuration = knobSpringTime;
        movementFinger.reset();
        inputDirection = {};
    }
    targetAlpha = ReleasedAlpha;
}

void JoystickPanel::PlacePanel(Vector2 screenCenter) {
    const auto rect = GetComponent<RectTransform>();
    const auto parent = rect ? Cast<RectTransform>(rect->GetParent()) : nullptr;
    if (parent) rect->SetAnchoredPosition(parent->ScreenToLocal(screenCenter));
}

void JoystickPanel::PlaceKnob(Vector2 screenPosition) {
    if (!knobRectTransform) return;
    const auto parent = Cast<RectTransform>(knobRectTransform->GetParent());
    if (parent) knobRectTransform->SetAnchoredPosition(parent->ScreenToLocal(screenPosition));
}

void JoystickPanel::UpdateAlpha() {
    if (!canvasGroup) return;
    const float step = alphaIncrementSec * FrameTime::Delta();
    const float alpha = canvasGroup->GetAlpha();
    if (alpha < targetAlpha) canvasGroup->SetAlpha(std::min(alpha + step, 1.0f));
    if (alpha > targetAlpha) canvasGroup->SetAlpha(std::max(alpha - step, targetAlpha));
}

void JoystickPanel::SpringKnob() {
    if (knobSpringDuration <= 0 || !knobRectTransform) return;
    knobSpringDuration = std::max(knobSpringDuration - FrameTime::Delta(), 0.0f);
    const float progress = knobSpringTime > 0 ? 1 - knobSpringDuration / knobSpringTime : 1;
    const auto parent = Cast<RectTransform>(knobRectTransform->GetParent());
    const Vector2 rest = parent ? parent->ScreenToLocal(knobOrigPosition) : Vector2{};
    const float t = knobSpring.Evaluate(progress);
    knobRectTransform->SetAnchoredPosition(knobLastPosition + (rest - knobLastPosition) * t);
}

}  // namespace Tarnwick
