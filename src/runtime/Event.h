// A list of handlers, called in the order they were added. A raise goes over a snapshot, so handlers may add and
// remove handlers or free the event; an error in one ends the raise. Subscribing keeps no owner alive.
#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/Object.h"

namespace Quorvel {

/// Names one subscription, for removing a handler that is no method.
enum class HandlerId : uint64_t { None };

namespace Detail {

/// Whose a handler is. An Object is watched, and its handlers lapse with it; anything else is only an address.
struct HandlerOwner {
    HandlerOwner() = default;
    template <class T>
    HandlerOwner(const Ref<T>& owner) : object(owner.Identity()), address(object) {}
    template <class T>
    HandlerOwner(const T* owner) {
        if constexpr (std::is_convertible_v<const T*, const Object*>) {
            object = owner;
            address = object;
        } else {
            address = owner;
        }
    }

    const Object* object = nullptr;
    const void* address = nullptr;
};

/// The bits of a pointer to a method.
struct MethodKey {
    template <class Method>
    static MethodKey Of(Method method) {
        static_assert(sizeof method <= sizeof bits);
        MethodKey key;
        std::memcpy(key.bits, &method, sizeof method);
        return key;
    }
    bool operator==(const MethodKey&) const = default;

    uintptr_t bits[2] = {};
};

struct ErasedHandler {
    virtual ~ErasedHandler();
};

template <class T>
T* PointerTo(T* owner) {
    return owner;
}
template <class T>
T* PointerTo(const Ref<T>& owner) {
    return owner.operator->();
}

/// Calls `function` with the arguments, or with none if it wants none.
template <class Function, class... Args>
decltype(auto) CallHandler(Function& function, Args&... args) {
    if constexpr (std::is_invocable_v<Function&, Args&...>) {
        return function(args...);
    } else {
        return function();
    }
}

template <class T, class Method>
struct BoundMethod {
    template <class... Args>
    auto operator()(Args&... args) const -> decltype((std::declval<T*>()->*std::declval<Method>())(args...)) {
        return (owner->*method)(args...);
    }

    T* owner;
    Method method;
};

/// All of an event that does not depend on its arguments. Safe on any thread.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase& other);
    EventBase& operator=(const EventBase& other);
    ~EventBase();

    bool Remove(HandlerId id);
    /// Removes every handler of that owner.
    void RemoveAll(HandlerOwner owner);
    void Clear();

    int Count() const;
    bool HasHandlers() const { return Count() > 0; }
    /// Whether every handler that has not lapsed is one of `ids`: one that lapsed or was removed since is none of them.
    bool HoldsOnly(const std::vector<HandlerId>& ids) const;
    explicit operator bool() const { return HasHandlers(); }

protected:
    /// Takes over `handler`.
    HandlerId Insert(ErasedHandler* handler, HandlerOwner owner, MethodKey method);
    bool RemoveLast(HandlerOwner owner, MethodKey method);
    bool Holds(HandlerOwner owner, MethodKey method) const;

    template <class Visitor>
    void ForEachHandler(Visitor visitor) const {
        if (!list.load(std::memory_order_relaxed)) return;
        Dispatch([](ErasedHandler& handler, const Object* owner,
                    void* context) { (*static_cast<Visitor*>(context))(handler, owner); },
                 &visitor);
    }

private:
    struct List;
    class Snapshot;

    void Dispatch(void (*visit)(ErasedHandler&, const Object* owner, void*), void* context) const;
    template <class Change>
    void Edit(Change change);

    std::atomic<List*> list{nullptr};
};

}  // namespace Detail

template <class Signature>
class Multicast;

/// An event whose handlers may answer; only the last answer counts. Most code wants Event, below.
/// A handler takes the event's arguments or none. An Event drops what it returns, so it may be a coroutine method.
template <class Result, class... Args>
class Multicast<Result(Args...)> : public Detail::EventBase {
public:
    /// `event.Add(this, &View::OnChanged)` or `event.Add(this, [this](int value) { ... })`. The owner is a pointer or a
    /// Ref. One that is no Object cannot be watched, and must outlive the event or remove its handlers.
    template <class Owner, class Function>
    HandlerId Add(const Owner& owner, Function function) {
        auto* target = Detail::PointerTo(owner);
        if constexpr (std::is_member_function_pointer_v<Function>) {
            using Bound = Detail::BoundMethod<std::remove_pointer_t<decltype(target)>, Function>;
            return Insert(new Stored<Bound>({target, function}), owner, Detail::MethodKey::Of(function));
        } else {
            return Insert(new Stored<Function>(std::move(function)), owner, {});
        }
    }

    /// A handler with no owner stays until its id is removed.
    template <class Function>
    HandlerId Add(Function function) {
        return Insert(new Stored<Function>(std::move(function)), {}, {});
    }

    using EventBase::Remove;
    /// Removes the latest subscription of that method, if there is one.
    template <class Method>
    bool Remove(Detail::HandlerOwner owner, Method method) {
        return RemoveLast(owner, Detail::MethodKey::Of(method));
    }
    template <class Method>
    bool Contains(Detail::HandlerOwner owner, Method method) const {
        return Holds(owner, Detail::MethodKey::Of(method));
    }

    /// Returns nothing for an Event; otherwise the last handler's answer, or none when there is no handler.
    auto Raise(const Args&... args) const {
        if constexpr (std::is_void_v<Result>) {
            ForEachHandler(
                [&](Detail::ErasedHandler& handler, const Object*) { static_cast<Handler&>(handler).Invoke(args...); });
        } else {
            std::optional<Result> answer;
            ForEachHandler([&](Detail::ErasedHandler& handler, const Object*) {
                answer = static_cast<Handler&>(handler).Invoke(args...);
            });
            return answer;
        }
    }
    auto operator()(const Args&... args) const { return Raise(args...); }

    /// Raises past the handlers that fail, calling `onError(error, handlerType, owner)` for each.
    template <class OnError>
    void RaiseGuarded(OnError onError, const Args&... args) const {
        ForEachHandler([&](Detail::ErasedHandler& handler, const Object* owner) {
            try {
                static_cast<Handler&>(handler).Invoke(args...);
            } catch (const std::exception& error) {
                onError(error, typeid(handler), owner);
            }
        });
    }

    /// Raises and keeps every answer, as for `WhenAll(event.Collect())`.
    auto Collect(const Args&... args) const {
        std::vector<Result> answers;
        ForEachHandler([&](Detail::ErasedHandler& handler, const Object*) {
            answers.push_back(static_cast<Handler&>(handler).Invoke(args...));
        });
        return answers;
    }

private:
    struct Handler : Detail::ErasedHandler {
        virtual Result Invoke(const Args&... args) = 0;
    };

    template <class Function>
    struct Stored final : Handler {
        explicit Stored(Function stored) : function(std::move(stored)) {}
        Result Invoke(const Args&... args) override {
            return static_cast<Result>(Detail::CallHandler(function, args...));
        }

        Function function;
    };
};

template <class... Args>
using Event = Multicast<void(Args...)>;

/// A callback that calls a method or function while `owner`, an Object, lives, and does nothing afterwards.
template <class Owner, class Function>
auto BindWeak(const Owner& owner, Function function) {
    return [weak = Weak(Detail::PointerTo(owner)), function](auto&&... args) mutable {
        const auto held = weak.Lock();
        if (!held) return;
        if constexpr (std::is_member_function_pointer_v<Function>) {
            (held.Get()->*function)(std::forward<decltype(args)>(args)...);
        } else {
            function(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace Quorvel
