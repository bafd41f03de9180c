#include "platform/toolkit/Pointer.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Traversal.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"

namespace Quorvel {
namespace {

/// How far a press may wander before it is a drag, as a share of the display's height.
constexpr float DragThreshold = 0.01f;

/// A touch that begins this soon after a tap, as the second touch of a double tap does, in seconds of the frame clock.
constexpr float DoubleTapSeconds = 0.3f;
/// And this near the tap's point, in units of the 1080 x 1920 reference: about a fingertip's width on a phone.
constexpr float DoubleTapReach = 140;
constexpr Vector2 ReferenceSize{1080, 1920};

using PointerMethod = void (IPointerHandler::*)(const PointerData&);

/// The last touch that acted on a control. A touch soon after it and near it is taken for the second touch of a
/// double tap, which the player aimed at that control: whatever the first tap opened, closed or moved under the
/// finger, it reaches only that control, while it is still under the finger and takes taps, and otherwise nothing.
/// It holds the control weakly: a control destroyed since is freed, and reads as none.
struct LastTap {
    Weak<RectTransform> Control;
    Vector2 Point;
    float Time = -DoubleTapSeconds;
} lastTap;

bool ActsOnTap(const Component& handler) {
    const auto* control = As<Selectable>(&handler);
    return control ? control->TakesInput() : handler.IsActiveAndEnabled();
}

bool TakesTaps(const RectTransform& rect) {
    return std::ranges::any_of(rect.GetParts().Handlers, [](Component* component) {
        return As<IPointerHandler>(component) && ActsOnTap(*component);
    });
}

/// Whether a touch that begins at the point now, on what has its pointer handlers there, is the second touch of a
/// double tap whose first tap acted on another control, or on one that no longer takes taps: it presses nothing.
bool IsSecondTouchOfLastTap(Vector2 point, const Ref<RectTransform>& target) {
    const float reach =
        DoubleTapReach * std::min(Display::Width() / ReferenceSize.x, Display::Height() / ReferenceSize.y);
    const float since = FrameTime::UnscaledNow() - lastTap.Time;
    return since >= 0 && since < DoubleTapSeconds && (point - lastTap.Point).Length() < reach &&
           !(target && target == lastTap.Control.Lock() && TakesTaps(*target));
}

/// Appends the rect's handlers of that kind that are switched on: a handler is held while it is called, as the call
/// may destroy it.
template <class Handler>
void AddHandlersOn(const RectTransform& rect, std::vector<Ref<Handler>>& handlers) {
    for (Component* component : rect.GetParts().Handlers) {
        if (auto* handler = As<Handler>(component); handler && component->IsActiveAndEnabled())
            handlers.emplace_back(handler);
    }
}

bool HasPointerHandler(const RectTransform& rect) {
    return std::ranges::any_of(rect.GetParts().Handlers, [](Component* component) {
        return As<IPointerHandler>(component) && component->IsActiveAndEnabled();
    });
}

Ref<RectTransform> PressTargetAbove(RectTransform* hit) {
    while (hit && !HasPointerHandler(*hit)) hit = hit->GetParentRect();
    return hit;
}

/// Every press and drag lists them, and the list keeps its room from one to the next.
KeptList<Ref<IDragHandler>> dragHandlersKept;

/// Nearest first.
void AddDragHandlersAbove(const RectTransform* hit, std::vector<Ref<IDragHandler>>& handlers) {
    for (; hit; hit = hit->GetParentRect()) AddHandlersOn(*hit, handlers);
}

bool CatchesTouches(const RectTransform& rect) {
    const RectTransform::Parts& parts = rect.GetParts();
    return std::ranges::any_of(parts.Handlers, &Component::IsEnabled) ||
           std::ranges::any_of(parts.Graphics,
                               [](const Graphic* graphic) { return graphic->RaycastTarget && graphic->IsEnabled(); });
}

class Finger {
public:
    void Handle(const PointerEvent& event) {
        data = {event.Finger, event.Position, event.Delta, data.PressPosition};
        const Ref<RectTransform> hit = dragged ? nullptr : Pointers::HitTest(event.Position);
        Hover(PressTargetAbove(hit.Get()));
        if (event.Type == PointerEvent::Kind::Down) return Press(hit);
        if (event.Type == PointerEvent::Kind::Up) return Release();
        if (event.IsPressed) Drag();
    }

    bool IsCaptured = false;
    bool IsSecondTouch() const { return isSecondTouch; }

    void LetGoIfUnder(const Ref<Transform>& node) {
        if (!pressed || !pressed->IsChildOf(node)) return;
        isSecondTouch = true;
        Send(std::exchange(pressed, nullptr), &IPointerHandler::OnPointerUp);
    }

private:
    void Send(const Ref<RectTransform>& target, PointerMethod method) const {
        if (!target) return;
        // A handler's call may send again, as a tap that opens a window moves the hover: that send gets a list of
        // its own.
        static KeptList<Ref<IPointerHandler>> kept;
        const auto lease = kept.Take();
        std::vector<Ref<IPointerHandler>>& handlers = lease.List();
        AddHandlersOn(*target, handlers);
        for (const auto& handler : handlers) {
            // Handed on by reference, the call needs no room of its own.
            const auto call = [&] { (*handler.*method)(data); };
            if (handler) Diagnostics::RunGuarded(std::cref(call));
        }
    }

    void SendToDragged(void (IDragHandler::*method)(const PointerData&)) const {
        if (dragged) Diagnostics::RunGuarded([&] { (*dragged.*method)(data); });
    }

    void Hover(const Ref<RectTransform>& target) {
        if (hovered == target) return;
        Send(std::exchange(hovered, target), &IPointerHandler::OnPointerExit);
        Send(target, &IPointerHandler::OnPointerEnter);
    }

    void Press(const Ref<RectTransform>& hit) {
        data.PressPosition = data.Position;
        IsCaptured = bool(hit);
        touched = hit;
        isSecondTouch = IsSecondTouchOfLastTap(data.Position, hovered);
        pressed = isSecondTouch ? nullptr : hovered;
        const auto above = dragHandlersKept.Take();
        AddDragHandlersAbove(hit.Get(), above.List());
        LeaveControlsOut(above.List());
        for (const auto& handler : above.List()) handler->OnTouched(data);
        Send(pressed, &IPointerHandler::OnPointerDown);
    }

    /// The second touch of a double tap that lands on something else still scrolls a list, as a swipe is never a tap
    /// that missed, but moves no control, such as a slider.
    void LeaveControlsOut(std::vector<Ref<IDragHandler>>& handlers) const {
        if (isSecondTouch)
            std::erase_if(handlers, [](const auto& handler) { return Is<IPointerHandler>(handler.Get()); });
    }

    void Drag() {
        const Vector2 way = data.Position - data.PressPosition;
        if (touched && way.Length() >= DragThreshold * Display::Height()) BeginDrag(way);
        SendToDragged(&IDragHandler::OnDrag);
    }

    void BeginDrag(Vector2 direction) {
        const auto above = dragHandlersKept.Take();
        const std::vector<Ref<IDragHandler>>& handlers = above.List();
        AddDragHandlersAbove(touched.Get(), above.List());
        LeaveControlsOut(above.List());
        const auto taker =
            std::ranges::find_if(handlers, [&](const auto& handler) { return handler->WantsDrag(direction); });
        if (taker == handlers.end()) return;

        touched = nullptr;
        dragged = *taker;
        if (pressed != As<Component>(dragged)->GetTransform())
            Send(std::exchange(pressed, nullptr), &IPointerHandler::OnPointerUp);
        SendToDragged(&IDragHandler::OnBeginDrag);
    }

    void Release() {
        const bool isClick = !dragged && pressed == hovered;
        // Noted before the click, which may destroy the control or move it away.
        if (isClick && pressed && TakesTaps(*pressed))
            lastTap = {pressed, data.PressPosition, FrameTime::UnscaledNow()};
        Send(pressed, &IPointerHandler::OnPointerUp);
        if (isClick) Send(pressed, &IPointerHandler::OnPointerClick);
        SendToDragged(&IDragHandler::OnEndDrag);
        // Only the mouse stays over what it has let go of.
        if (data.Finger != 0) Hover(nullptr);
        pressed = touched = nullptr;
        dragged = nullptr;
        IsCaptured = false;
        isSecondTouch = false;
    }

    PointerData data;
    Ref<RectTransform> hovered;
    Ref<RectTransform> pressed;
    /// What the press hit, until it becomes a drag.
    Ref<RectTransform> touched;
    Ref<IDragHandler> dragged;
    /// Whether this press is the second touch of a double tap whose first tap acted on another control, or on one that
    /// no longer takes taps: it presses nothing.
    bool isSecondTouch = false;
};

std::map<int, Finger> fingers;

}  // namespace

Ref<RectTransform> Pointers::HitTest(Vector2 screenPoint) {
    // Every touch and the stick test the interface: the list of hits keeps its room from one test to the next, unless
    // a filter asked below tests again meanwhile.
    static KeptList<RectTransform*> kept;
    const auto lease = kept.Take();
    std::vector<RectTransform*>& hits = lease.List();
    const auto refuses = [&](IHitFilter& filter) {
        return As<Component>(&filter)->IsEnabled() && !filter.AcceptsHit(screenPoint);
    };
    // The topmost catcher that no filter above refuses wins: the layers are tried from the top, and a layer with no
    // such catcher lets the touch through to the ones below.
    RectTransform* found = nullptr;
    const auto visit = [&](RectTransform& rect, const Appearance& appearance) {
        if (!appearance.CatchesTouches || !appearance.Clip.Contains(screenPoint)) return false;
        if (CatchesTouches(rect) && rect.GetRect().Contains(Unproject(screenPoint, appearance.ToScreen)))
            hits.push_back(&rect);
        return true;
    };
    const auto settled = [&] {
        for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
            if ((*hit)->AnyInParents<IHitFilter>(refuses)) continue;
            found = *hit;
            return true;
        }
        hits.clear();
        return false;
    };
    TraverseLayersFromTop(TraversalFor::Touching, std::cref(visit), std::cref(settled));
    return found;
}

Ref<RectTransform> Pointers::PressTarget(Vector2 screenPoint) {
    return PressTargetAbove(HitTest(screenPoint).Get());
}

bool Pointers::IsCaptured(int finger) {
    return fingers[finger].IsCaptured;
}

void Pointers::Repurposed(const SceneNode& node) {
    const Ref<RectTransform> control = lastTap.Control.Lock();
    if (control && control->IsChildOf(Ref<Transform>(node.GetTransform()))) lastTap.Control = nullptr;
}

void Pointers::LetGoOf(const SceneNode& node) {
    const Ref<Transform> under(node.GetTransform());
    for (auto& [id, finger] : fingers) finger.LetGoIfUnder(under);
}

bool Pointers::IsSecondTouchAt(Vector2 screenPoint) {
    return IsSecondTouchOfLastTap(screenPoint, PressTarget(screenPoint));
}

bool Pointers::IsSecondTouch(int finger) {
    const auto found = fingers.find(finger);
    return found != fingers.end() && found->second.IsSecondTouch();
}

void Pointers::Dispatch() {
    for (const PointerEvent& event : Input::PointerEvents()) fingers[event.Finger].Handle(event);
    if (Input::Wheel() == Vector2::Zero) return;
    const auto above = dragHandlersKept.Take();
    AddDragHandlersAbove(HitTest(Input::PointerPosition()).Get(), above.List());
    for (const auto& handler : above.List()) {
        if (handler && handler->OnWheel(Input::Wheel())) return;
    }
}

void Pointers::Reset() {
    fingers.clear();
    lastTap = {};
}

}  // namespace Quorvel
