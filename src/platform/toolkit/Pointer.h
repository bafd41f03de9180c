// Touches on the interface. A press goes to the nearest object with a pointer handler at or above what was hit, and a
// drag to the nearest drag handler that wants it. An object with a handler catches touches on its whole rectangle.
#pragma once

#include "platform/toolkit/RectTransform.h"

namespace Quorvel {

/// Positions are display pixels, y up.
struct PointerData {
    int Finger = 0;
    Vector2 Position;
    /// Since the last event.
    Vector2 Delta;
    Vector2 PressPosition;
};

class IPointerHandler : public virtual Object {
public:
    virtual void OnPointerEnter(const PointerData&) {}
    virtual void OnPointerExit(const PointerData&) {}
    virtual void OnPointerDown(const PointerData&) {}
    /// Also when another object takes the press over as a drag.
    virtual void OnPointerUp(const PointerData&) {}
    /// After an up over the object that was pressed.
    virtual void OnPointerClick(const PointerData&) {}
};

class IDragHandler : public virtual Object {
public:
    /// False leaves a drag or a turn of the wheel in this direction to the handlers further up.
    virtual bool WantsDrag(Vector2 /*direction*/) const { return true; }
    /// A finger came down on it, which may yet become a drag.
    virtual void OnTouched(const PointerData&) {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    /// True when it used the turn.
    virtual bool OnWheel(Vector2 /*notches*/) { return false; }
};

/// Can refuse a touch on its object or on anything under it, which then goes to whatever lies behind.
class IHitFilter : public virtual Object {
public:
    virtual bool AcceptsHit(Vector2 screenPoint) const = 0;
};

namespace Pointers {

/// The topmost object that catches a touch at the point; none where it would reach the world.
Ref<RectTransform> HitTest(Vector2 screenPoint);
/// The object whose pointer handlers would get a press at the point.
Ref<RectTransform> PressTarget(Vector2 screenPoint);
/// Whether the finger's current press began on the interface.
bool IsCaptured(int finger = 0);

/// The second touch of a double tap, one that begins within 0.3 s of the last tap on a control and near its point,
/// acts only on that control, while it is still under the finger and takes taps, and otherwise reaches no control: a
/// list under it may still scroll. Whatever the first tap closed, moved or opened under the finger is left alone.
/// A control that now stands for something else than when it was tapped, as a gift that its tap unwrapped into a
/// record that opens its details, says so here: the second touch on it, or on anything under the node, then acts on
/// nothing. A finger that is already down on it acts on what it stands for when it lifts, as on a record that opens
/// under the second touch that was aimed at its gift.
void Repurposed(const SceneNode& node);
/// A finger that is down on the node, or on anything under it, lets go of it: its lift acts on nothing, as the second
/// touch of a double tap that reaches no control, though a list under it may still scroll. For a control that comes to
/// stand for something else under a press aimed at what it showed, where acting on what it now stands for takes what
/// the player has not seen, as a claim moved on to the next stage under the second touch of a double tap.
void LetGoOf(const SceneNode& node);
/// Whether a touch that begins at the point now would be such a second touch, one that reaches no control: a script
/// that aims at another control than the last tap near it, as a player who taps, looks and taps again, waits until it
/// would not be.
bool IsSecondTouchAt(Vector2 screenPoint);
/// Whether the finger's current press is such a second touch, and reaches no control.
bool IsSecondTouch(int finger = 0);

/// Hands out the input of this step.
void Dispatch();
void Reset();

}  // namespace Pointers
}  // namespace Quorvel
