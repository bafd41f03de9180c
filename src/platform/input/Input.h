// What the player does, as seen by one step. The window and test tools feed events in; they take effect when the next
// step begins. The mouse is finger 0. Positions are display pixels, y up.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace Quorvel {

/// Physical keys, by their place on a US keyboard.
// clang-format off
enum class InputKey {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Backspace, Delete, Tab, Backquote, Home, End,
    Left, Right, Up, Down, Shift, Control, Alt,
    Count
};
// clang-format on

struct PointerEvent {
    /// Move also comes from a mouse that only hovers; see IsPressed.
    enum class Kind { Down, Move, Up };

    Kind Type = Kind::Move;
    int Finger = 0;
    Vector2 Position;
    /// Since this finger's last event.
    Vector2 Delta;
    /// The state after the event.
    bool IsPressed = false;
};

namespace Input {

/// This step's events, oldest first. A finger goes down or up at most once in a step.
const std::vector<PointerEvent>& PointerEvents();
Vector2 PointerPosition(int finger = 0);
bool IsPointerHeld(int finger = 0);
bool WasPointerPressed(int finger = 0);
bool WasPointerReleased(int finger = 0);
/// Fingers that are down.
int TouchCount();
/// Notches turned in this step; y is positive away from the player.
Vector2 Wheel();

bool IsKeyHeld(InputKey key);
bool WasKeyPressed(InputKey key);
/// This step's key presses, oldest first: a slow step can hold several, or one key twice.
const std::vector<InputKey>& KeyPresses();
/// Pressed, or repeated by being held: for editing text.
bool WasKeyTyped(InputKey key);
bool WasKeyReleased(InputKey key);
/// Any key or finger.
bool WasAnythingPressed();
/// UTF-8 typed in this step.
const std::string& TypedText();
/// WASD, the arrows and the stick together, at most 1 long; y is up.
Vector2 MoveAxis();

void FeedPointer(PointerEvent::Kind kind, Vector2 position, int finger = 0);
void FeedWheel(Vector2 notches);
/// A second press with no release between is a repeat.
void FeedKey(InputKey key, bool pressed);
void FeedText(std::string text);
/// Holds until fed again.
void FeedStick(Vector2 direction);
/// Lets go of everything, as when the window loses the focus.
void FeedReleaseAll();

}  // namespace Input

void RegisterInput();

}  // namespace Quorvel
