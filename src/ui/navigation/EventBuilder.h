// The event bus of one screen or window. Its controller and widgets fire events; the displayable listens while it has
// focus. An event is a plain struct, and is heard only by the listeners of exactly its class. Main thread only.
//
//     // The handler takes the event or nothing, and may be a coroutine.
//     events.AddListener<SelectPreBattleBoostEvent>(this, &PreBattleBoostWindow::SelectPreBattleBoost);
//     events.FireEvent(SelectPreBattleBoostEvent{.BoostIndex = 2});
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>
#include <vector>

#include "runtime/Event.h"
#include "ui/navigation/Fwd.h"

namespace Quorvel {

struct AbstractEvent {};
/// What a close button fires.
struct GoBackEvent : AbstractEvent {};
struct GoFirstCheckpointEvent : AbstractEvent {};

enum class WarningLevel { None, Low, Medium, Critical };

struct ExceptionEventBase : AbstractEvent {
    virtual ~ExceptionEventBase() = default;

    WarningLevel Level = WarningLevel::Critical;
};

/// Calls the listeners of an event from the newest to the oldest. One that throws is logged, and the others still run.
class Observer : public Object {
public:
    /// A method or a lambda that lapses with its owner. The same method of the same owner is added only once.
    template <class TEvent, class Owner, class Function>
    void AddListener(Owner* owner, Function function) {
        Listener listener;
        listener.Owner = owner;
        listener.HasOwner = true;
        if constexpr (std::is_member_function_pointer_v<Function>) {
            listener.Method = Detail::MethodKey::Of(function);
            listener.Hold<TEvent>(Detail::BoundMethod<Owner, Function>{owner, function});
        } else {
            listener.Hold<TEvent>(std::move(function));
        }
        Add(typeid(TEvent), std::move(listener));
    }
    template <class TEvent, class Function>
    void AddListener(Function function) {
        Listener listener;
        listener.Hold<TEvent>(std::move(function));
        Add(typeid(TEvent), std::move(listener));
    }

    template <class TEvent, class Method>
    bool HasListener(const Object* owner, Method method) const {
        return Holds(typeid(TEvent), owner, Detail::MethodKey::Of(method));
    }
    template <class TEvent, class Method>
    void RemoveListener(const Object* owner, Method method) {
        Remove(typeid(TEvent), owner, Detail::MethodKey::Of(method));
    }
    template <class TEvent>
    void RemoveListeners() {
        Clear(typeid(TEvent));
    }
    /// Drops every listener and keeps the room they took, for a displayable that registers the same ones each time it
    /// gains focus, also where it loses focus as one of its listeners runs: the raise goes on over the listeners as
    /// they were, and the list it holds serves the next ones once it has ended.
    void Reset();

    template <std::derived_from<AbstractEvent> TEvent>
    void FireEvent(const TEvent& event = {}) {
        Fire(typeid(TEvent), &event);
    }

    /// Tells the subscribers of OnGameException; their failure is logged.
    void ThrowException(const ExceptionEventBase& error);

    Event<ExceptionEventBase> OnGameException;

protected:
    /// Raises reach nobody meanwhile; the listeners stay.
    bool muted = false;

private:
    struct Listener {
        /// A method bound to its owner, or a function as small and plain, is kept in place; anything else on the heap.
        static constexpr size_t HeldInPlace = 32;

        bool Hears(const std::type_info& event) const { return *Event == event; }
        bool IsMethod(const std::type_info& event, const Object* owner, Detail::MethodKey method) const;
        void Call(const void* event) const { call(*this, event); }

        template <class TEvent, class Function>
        void Hold(Function function) {
            if constexpr (std::is_trivially_copyable_v<Function> && sizeof(Function) <= HeldInPlace &&
                          alignof(Function) <= alignof(std::max_align_t)) {
                new (held.Bytes) Function(std::move(function));
                call = [](const Listener& self, const void* event) {
                    Detail::CallHandler(*std::launder(reinterpret_cast<Function*>(self.held.Bytes)),
                                        *static_cast<const TEvent*>(event));
                };
            } else {
                onHeap = [function = std::move(function)](const void* event) mutable {
                    Detail::CallHandler(function, *static_cast<const TEvent*>(event));
                };
                call = [](const Listener& self, const void* event) { self.onHeap(event); };
            }
        }

        /// A function held in place is plain, so a copy of its bytes is a copy of it.
        struct InPlace {
            InPlace() = default;
            InPlace(const InPlace& other) { std::memcpy(Bytes, other.Bytes, sizeof Bytes); }
            InPlace& operator=(const InPlace& other) {
                std::memcpy(Bytes, other.Bytes, sizeof Bytes);
                return *this;
            }

            alignas(std::max_align_t) std::byte Bytes[HeldInPlace];
        };

        const std::type_info* Event = nullptr;
        void (*call)(const Listener& self, const void* event) = nullptr;
        mutable InPlace held;
        std::function<void(const void* event)> onHeap;
        Weak<Object> Owner;
        bool HasOwner = false;
        Detail::MethodKey Method;
    };
    /// The listeners of every event, in the order they were added: a screen or window listens to a few events, and is
    /// made anew at every show, so one list made with room for them is all that its listeners take from the heap. A
    /// raise holds the list that it goes over, and a change meanwhile is made to a copy, so that the list is changed in
    /// place, its room kept, only when nothing goes over it.
    using Listeners = std::shared_ptr<std::vector<Listener>>;

    void Add(const std::type_info& type, Listener listener);
    bool Holds(const std::type_info& type, const Object* owner, Detail::MethodKey method) const;
    void Remove(const std::type_info& type, const Object* owner, Detail::MethodKey method);
    void Clear(const std::type_info& type);
    void Fire(const std::type_info& type, const void* event);
    /// The list, to be changed: a copy of it if a raise holds it.
    std::vector<Listener>& Editable();
    /// An empty list with room: the spare once no raise holds it, else a new one.
    Listeners TakeList();

    Listeners listeners;
    /// The list that a raise held when it was let go of, with the room that its listeners took.
    Listeners spare;
};

using IGlobalObserver = Observer;

class EventBuilder final : public Observer {
public:
    /// Drops every listener of every event.
    void RemoveListeners() { Reset(); }
    /// While muted, what the view fires is heard by nobody, as when the listeners are dropped, but they stay.
    void SetMuted(bool value) { muted = value; }
};

}  // namespace Quorvel
