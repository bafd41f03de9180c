#include "platform/toolkit/Pointer.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/input/Input.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Traversal.h"
#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"

namespace Quorvel {
namespace {

/// How far a press may wander before it is a drag, as a share of the display's height.
constexpr float DragThreshold = 0.01f;

using PointerMethod = void (IPointerHandler::*)(const PointerData&);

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
        pressed = hovered;
        const auto above = dragHandlersKept.Take();
        AddDragHandlersAbove(hit.Get(), above.List());
        for (const auto& handler : above.List()) handler->OnTouched(data);
        Send(pressed, &IPointerHandler::OnPointerDown);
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
        Send(pressed, &IPointerHandler::OnPointerUp);
        if (isClick) Send(pressed, &IPointerHandler::OnPointerClick);
        SendToDragged(&IDragHandler::OnEndDrag);
        // Only the mouse stays over what it has let go of.
        if (data.Finger != 0) Hover(nullptr);
        pressed = touched = nullptr;
        dragged = nullptr;
        IsCaptured = false;
    }

    PointerData data;
    Ref<RectTransform> hovered;
    Ref<RectTransform> pressed;
    /// What the press hit, until it becomes a drag.
    Ref<RectTransform> touched;
    Ref<IDragHandler> dragged;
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
}

}  // namespace Quorvel
