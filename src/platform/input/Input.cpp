/*
 * Collects input as it is fed and shows it one step at a time. The Feed functions write the Fed
 * half of `state`; Latch, hooked to the Begin phase by RegisterInput, moves that into Events, Step
 * and Now, which the queries read. Answers therefore hold still between two latches, and what is
 * fed meanwhile shows up at the next one.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <map>

#include "platform/scene/FrameLoop.h"

namespace Quorvel {
namespace {

using Kind = PointerEvent::Kind;
using KeySet = std::bitset<static_cast<size_t>(InputKey::Count)>;

// The entry stays after the finger lifts, so a hovering mouse still has a last position to measure
// Delta from.
struct Finger {
    Vector2 Position;
    bool IsHeld = false;
};

/// What happens during one step.
struct Changes {
    KeySet Pressed;
    KeySet Typed;
    KeySet Released;
    /// Every press in the order it came, a key pressed twice in one step twice.
    std::vector<InputKey> Presses;
    Vector2 Wheel;
    std::string Text;
};

struct Devices {
    std::map<int, Finger> Fingers;
    KeySet Held;
    Vector2 Stick;
};

struct State {
    std::deque<PointerEvent> FedEvents;
    Changes FedChanges;
    KeySet FedKeys;
    Vector2 FedStick;

    std::vector<PointerEvent> Events;
    Changes Step;
    Devices Now;
} state;

size_t Bit(InputKey key) {
    return static_cast<size_t>(key);
}

bool Happened(int finger, Kind kind) {
    return std::ranges::any_of(state.Events,
                               [&](const PointerEvent& event) { return event.Finger == finger && event.Type == kind; });
}

void LatchPointers() {
    state.Events.clear();
    // Returning early leaves this event and those behind it queued for the next step, other
    // fingers' events too, which keeps them in order.
    for (; !state.FedEvents.empty(); state.FedEvents.pop_front()) {
        PointerEvent event = state.FedEvents.front();
        // A tap shorter than a step is spread over two, so that code which polls sees the finger down.
        if (Happened(event.Finger, Kind::Up) || (event.Type != Kind::Move && Happened(event.Finger, Kind::Down)))
            return;

        Finger& finger = state.Now.Fingers[event.Finger];
        // A Down for a held finger, or an Up for one that is not held, becomes a Move, so that
        // Down and Up alternate for each finger.
        if (event.Type == (finger.IsHeld ? Kind::Down : Kind::Up)) event.Type = Kind::Move;
        if (event.Type != Kind::Move) finger.IsHeld = event.Type == Kind::Down;
        // A new touch may land far from the last one; that jump is no movement.
        event.Delta = event.Type == Kind::Down ? Vector2{} : event.Position - finger.Position;
        event.IsPressed = finger.IsHeld;
        finger.Position = event.Position;
        state.Events.push_back(event);
    }
}

void Latch() {
    LatchPointers();
    state.Step = std::exchange(state.FedChanges, {});
    // A key pressed and released between two steps is gone from FedKeys, but Pressed still makes
    // it held for this one step.
    state.Now.Held = state.FedKeys | state.Step.Pressed;
    state.Now.Stick = state.FedStick;
}

// Gives 1, 0 or -1: a key and its arrow together count once, and opposite directions cancel.
float Axis(InputKey positive, InputKey positiveArrow, InputKey negative, InputKey negativeArrow) {
    const auto held = [](InputKey key, InputKey arrow) { return Input::IsKeyHeld(key) || Input::IsKeyHeld(arrow); };
    return static_cast<float>(held(positive, positiveArrow) - held(negative, negativeArrow));
}

}  // namespace

namespace Input {

const std::vector<PointerEvent>& PointerEvents() {
    return state.Events;
}

// Looking up an unknown finger adds an entry at zero that is not held, so TouchCount does not
// change.
Vector2 PointerPosition(int finger) {
    return state.Now.Fingers[finger].Position;
}

bool IsPointerHeld(int finger) {
    return state.Now.Fingers[finger].IsHeld;
}

bool WasPointerPressed(int finger) {
    return Happened(finger, Kind::Down);
}

bool WasPointerReleased(int finger) {
    return Happened(finger, Kind::Up);
}

int TouchCount() {
    return static_cast<int>(std::ranges::count_if(state.Now.Fingers, [](auto& entry) { return entry.second.IsHeld; }));
}

Vector2 Wheel() {
    return state.Step.Wheel;
}

bool IsKeyHeld(InputKey key) {
    return state.Now.Held[Bit(key)];
}

bool WasKeyPressed(InputKey key) {
    return state.Step.Pressed[Bit(key)];
}

const std::vector<InputKey>& KeyPresses() {
    return state.Step.Presses;
}

bool WasKeyTyped(InputKey key) {
    return state.Step.Typed[Bit(key)];
}

bool WasKeyReleased(InputKey key) {
    return state.Step.Released[Bit(key)];
}

bool WasAnythingPressed() {
    return state.Step.Pressed.any() || std::ranges::count(state.Events, Kind::Down, &PointerEvent::Type) > 0;
}

const std::string& TypedText() {
    return state.Step.Text;
}

Vector2 MoveAxis() {
    using enum InputKey;
    // W and D give (1, 1), which is cut to about (0.71, 0.71), so a diagonal is no longer than a
    // straight push.
    return Vector2::ClampLength(Vector2{Axis(D, Right, A, Left), Axis(W, Up, S, Down)} + state.Now.Stick, 1);
}

void FeedPointer(Kind kind, Vector2 position, int finger) {
    state.FedEvents.push_back({kind, finger, position});
}

void FeedWheel(Vector2 notches) {
    state.FedChanges.Wheel += notches;
}

void FeedKey(InputKey key, bool pressed) {
    const size_t bit = Bit(key);
    // Set for repeats too, while Pressed and Presses need a change from up to down.
    if (pressed) state.FedChanges.Typed.set(bit);
    if (pressed != state.FedKeys[bit]) {
        (pressed ? state.FedChanges.Pressed : state.FedChanges.Released).set(bit);
        if (pressed) state.FedChanges.Presses.push_back(key);
    }
    state.FedKeys[bit] = pressed;
}

void FeedText(std::string text) {
    state.FedChanges.Text += text;
}

void FeedStick(Vector2 direction) {
    state.FedStick = direction;
}

void FeedReleaseAll() {
    // Keys that were down count as released in the next step.
    state.FedChanges.Released |= std::exchange(state.FedKeys, {});
    state.FedStick = {};
    for (const auto& [index, finger] : state.Now.Fingers) {
        if (finger.IsHeld) FeedPointer(Kind::Up, finger.Position, index);
    }
}

}  // namespace Input

void RegisterInput() {
    FrameLoop::SetHook(FramePhase::Begin, "input", Latch);
    // This also drops what was fed but not yet latched.
    FrameLoop::SetResetHook("input", [] { state = {}; });
}

}  // namespace Quorvel
