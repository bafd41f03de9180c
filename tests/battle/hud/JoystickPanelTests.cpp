/*
 * Drives the battle's joystick with fed pointer events in its fixed, dynamic and floating modes.
 * ShowStick stores the mode, builds the panel and notes where the ring rests; Finger then feeds
 * one event and steps one frame. The tests compare the steering direction with the places of ring
 * and knob. All positions are on the screen, so the ranges are scaled from the canvas's units
 * first.
 */
#include <gtest/gtest.h>

#include "battle/hud/JoystickPanel.h"
#include "battle/hud/Module.h"
#include "platform/device/Preferences.h"
#include "platform/input/Input.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/RectTransform.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

using Kind = PointerEvent::Kind;

// The stick as the battle view lays it out: low in the middle, under a button that takes its own touches.
class JoystickPanelTest : public InterfaceTest {
protected:
    void ShowStick(int32_t mode) {
        // The mode is stored before the panel is built, because the panel learns it from the
        // preferences.
        Preferences::SetInt(JoystickPanel::ModeKey, mode);
        RegisterBattleHud();
        ShowYaml(R"(
Hud:
  /Joystick:
    anchor: Bottom
    at: [0, 340]
    size: 300
    JoystickPanel: {knobRectTransform: Knob}
    /Ring: {}
    /Knob: {size: 130}
  /Card: {anchor: Top, at: [0, -500], size: 300, Button: {}}
)");
        panel = Find<JoystickPanel>("Joystick");
        // Taken before any touch, as the dynamic stick moves its ring.
        rest = At("Ring");
        touchRange = 200 * canvas->GetScaleFactor();
        // The knob may go as far as the rim, half of the stick's 300 units. At a scale of 1.5 that
        // would be 225 on the screen.
        knobRange = 150 * canvas->GetScaleFactor();
    }

    Vector2 At(std::string_view name) const { return Find(name)->GetScreenRect().Center(); }
    void Finger(Kind kind, Vector2 at, int finger = 0) {
        Input::FeedPointer(kind, at, finger);
        Step();
    }
    static void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
    }

    Ref<JoystickPanel> panel;
    Vector2 rest;
    float touchRange = 0;
    float knobRange = 0;
};

TEST_F(JoystickPanelTest, TheFixedStickStartsSteeringOnlyWithinThriceItsTouchRange) {
    ShowStick(JoystickPanel::FIXED);
    Finger(Kind::Down, rest + Vector2{3 * touchRange, 0});
    Finger(Kind::Move, rest + Vector2{3 * touchRange + 10, 0});
    EXPECT_EQ(panel->InputDirection(), Vector2{}) << "At the edge of the range the touch is ignored.";
    // The finger has to be lifted before the second try, which is a new touch.
    Finger(Kind::Up, rest);

    Finger(Kind::Down, rest + Vector2{3 * touchRange - 1, 0});
    // Steering is measured from the ring's centre, not from where the finger came down: half the
    // range above the centre gives 0.5, although the touch began far to the right.
    Finger(Kind::Move, rest + Vector2{0, touchRange / 2});
    EXPECT_NEAR(panel->InputDirection().y, 0.5f, 0.01f);
    ExpectNear(At("Ring"), rest, "A fixed stick stays where it is.");
    ExpectNear(At("Knob"), rest + Vector2{0, knobRange / 2}, "The knob shows the deflection.");
}

TEST_F(JoystickPanelTest, TheDynamicStickFollowsAFingerPastItsRangeAndKeepsTheKnobOnTheRing) {
    ShowStick(JoystickPanel::DYNAMIC);
    const Vector2 down{200, 400};
    Finger(Kind::Down, down);
    ExpectNear(At("Ring"), down, "The stick comes to the finger.");
    ExpectNear(At("Knob"), down, "The knob comes with it.");

    // The finger is half a range too far, so the centre moves by that half. The finger is then
    // exactly one range from it, which is full deflection.
    Finger(Kind::Move, down + Vector2{1.5f * touchRange, 0});
    ExpectNear(panel->InputDirection(), {1, 0}, "Full deflection to the right.");
    ExpectNear(At("Ring"), down + Vector2{0.5f * touchRange, 0}, "The centre is dragged by what lies past the range.");
    ExpectNear(At("Knob"), At("Ring") + Vector2{knobRange, 0}, "The knob sits at the rim, right of the centre.");

    Finger(Kind::Up, down + Vector2{1.5f * touchRange, 0});
    EXPECT_EQ(panel->InputDirection(), Vector2{}) << "Letting go stops the hero at once.";
    // The direction drops to nothing at once, but the ring needs time to spring back.
    StepSeconds(1);
    const Vector2 middle{static_cast<float>(Display::GetSize().x / 2), rest.y};
    ExpectNear(At("Ring"), middle, "After the spring the stick waits in the middle at its own height.");
    ExpectNear(At("Knob"), middle, "The knob rests in the ring.");
}

TEST_F(JoystickPanelTest, TheFloatingStickStaysPutWhileTheFingerDragsBeyondIt) {
    ShowStick(JoystickPanel::FLOATING);
    const Vector2 down{200, 400};
    Finger(Kind::Down, down);
    // With the centre staying put, the finger is 1.5 ranges below it, and the direction is still
    // held at length 1.
    Finger(Kind::Move, down + Vector2{0, -1.5f * touchRange});
    ExpectNear(At("Ring"), down, "A floating stick does not follow.");
    ExpectNear(panel->InputDirection(), {0, -1}, "The sensitivity holds at its end past full deflection.");
}

TEST_F(JoystickPanelTest, ATapOnAButtonIsNoTouchOfTheStick) {
    ShowStick(JoystickPanel::DYNAMIC);
    // The button takes this touch for itself, so the later move and release must not reach the
    // stick either.
    const Vector2 card = At("Card");
    Finger(Kind::Down, card);
    Finger(Kind::Move, card + Vector2{20, 0});
    Finger(Kind::Up, card + Vector2{20, 0});
    StepSeconds(0.1f);
    EXPECT_EQ(panel->InputDirection(), Vector2{});
    ExpectNear(At("Ring"), rest, "The stick stays at rest.");
    ExpectNear(At("Knob"), rest, "So does its knob.");
}

TEST_F(JoystickPanelTest, ANewModeSendsTheStickBackToItsStart) {
    ShowStick(JoystickPanel::DYNAMIC);
    Finger(Kind::Down, {200, 400});
    Finger(Kind::Move, {200 + 2 * touchRange, 400});
    // The mode changes while the finger is still down and the ring has been dragged away; the
    // release comes only afterwards.
    panel->SetupJoystick(JoystickPanel::FIXED);
    Finger(Kind::Up, {200 + 2 * touchRange, 400});
    StepSeconds(1);
    ExpectNear(At("Ring"), rest, "A fixed stick returns to where it started.");
    Finger(Kind::Down, rest + Vector2{touchRange * 2, 0});
    // The limit of three ranges applies to where a touch begins. This one began at two, so it goes
    // on steering at the edge.
    Finger(Kind::Move, rest + Vector2{touchRange * 3, 0});
    ExpectNear(At("Ring"), rest, "And stays there.");
    EXPECT_GT(panel->InputDirection().x, 0.99f);
}

}  // namespace
}  // namespace Tarnwick
