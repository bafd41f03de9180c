// The event bus of one screen or window. Its controller and widgets fire events; the displayable listens while it has
// focus. An event is a plain struct, and is heard only by the listeners of exactly its class. Main thread only.
//
//     // The handler takes the event or nothing, and may be a coroutine.
//     events.AddListener<SelectPreBattleBoostEvent>(this, &PreBattleBoostWindow::SelectPreBattleBoost);
//     events.FireEvent(SelectPreBattleBoostEvent{.BoostIndex = 2});
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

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
        if constexpr (std::is_member_function_pointer_v<Function>) {
            const Detail::BoundMethod<Owner, Function> bound{owner, function};
            Add(typeid(TEvent), {Erase<TEvent>(bound), owner, true, Detail::MethodKey::Of(function)});
        } else {
            Add(typeid(TEvent), {Erase<TEvent>(std::move(function)), owner, true});
        }
    }
    template <class TEvent, class Function>
    void AddListener(Function function) {
        Add(typeid(TEvent), {Erase<TEvent>(std::move(function))});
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
        events.erase(typeid(TEvent));
    }
    void Reset() { events.clear(); }

    template <std::derived_from<AbstractEvent> TEvent>
    void FireEvent(const TEvent& event = {}) {
        Fire(typeid(TEvent), &event);
    }

    /// Tells the subscribers of OnGameException; their failure is logged.
    void ThrowException(const ExceptionEventBase& error);

    Event<ExceptionEventBase> OnGameException;

private:
    struct Listener {
        bool IsMethod(const Object* owner, Detail::MethodKey method) const;

        std::function<void(const void* event)> Call;
        Weak<Object> Owner;
        bool HasOwner = false;
        Detail::MethodKey Method;
    };

    template <class TEvent, class Function>
    static auto Erase(Function function) {
        return [function](const void* event) mutable {
            Detail::CallHandler(function, *static_cast<const TEvent*>(event));
        };
    }

    void Add(const std::type_info& type, Listener listener);
    bool Holds(const std::type_info& type, const Object* owner, Detail::MethodKey method) const;
    void Remove(const std::type_info& type, const Object* owner, Detail::MethodKey method);
    void Fire(const std::type_info& type, const void* event);

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Listener>>> events;
};

using IGlobalObserver = Observer;

class EventBuilder final : public Observer {
public:
    /// Drops every listener of every event.
    void RemoveListeners() { Reset(); }
};

}  // namespace Quorvel
