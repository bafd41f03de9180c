// A minimal event mechanism: for each event type at most one listener, and one call for each event. Main thread only.
#pragma once

#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "framework/core/CommonLocator.h"
#include "runtime/Boxed.h"
#include "runtime/Errors.h"
#include "runtime/Task.h"

namespace Quorvel::Engine {

/// Keyed data of an event; its users implement it.
class IEventData : public virtual Object {
public:
    virtual bool Contains(const std::string& key) const = 0;
    virtual Boxed GetBoxed(const std::string& key) const = 0;
    virtual IEventData& Add(const std::string& key, Boxed value) = 0;
    virtual void Set(const std::string& key, Boxed value) = 0;

    /// The value under the key as T. An absent object reads as none; an absent number, flag or enumeration throws the
    /// null-reference error, since no value of T stands for it.
    template <class T>
    T Get(const std::string& key) const {
        const Boxed value = GetBoxed(key);
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            if (value.IsNull()) throw NullReferenceException("The event data holds nothing under " + key);
        }
        return value.To<T>();
    }
};

class IEvent : public virtual Object {
public:
    virtual Ref<IEventData> Data() const = 0;
};

class IEventListener : public virtual Object {
public:
    virtual void Process(const Object& event) = 0;
    virtual Task<> ProcessAsync(Ref<Object> event) = 0;
};

class IEventHandler : public virtual ISingleton {
public:
    /// The first listener of a type wins; a later one is ignored.
    template <class T>
    void Register(const Ref<IEventListener>& listener) {
        Register(typeid(T), listener);
    }
    template <class T>
    void Unregister() {
        Unregister(typeid(T));
    }
    template <class T>
    Ref<IEventListener> Get() const {
        return Get(typeid(T));
    }

    virtual void Register(std::type_index type, const Ref<IEventListener>& listener) = 0;
    virtual void Unregister(std::type_index type) = 0;
    virtual Ref<IEventListener> Get(std::type_index type) const = 0;
};

class EventHandler final : public IEventHandler {
public:
    using IEventHandler::Get;
    using IEventHandler::Register;
    using IEventHandler::Unregister;

    void Register(std::type_index type, const Ref<IEventListener>& listener) override;
    void Unregister(std::type_index type) override { listeners.erase(type); }
    Ref<IEventListener> Get(std::type_index type) const override;

private:
    std::unordered_map<std::type_index, Ref<IEventListener>> listeners;
};

namespace EventDispatcher {

/// Hands the event to its type's listener. Never throws: a missing listener or a failure is logged.
void Dispatch(std::type_index type, const Object& event);
Task<> DispatchAsync(std::type_index type, Ref<Object> event);

template <class T>
void Dispatch(const T& event) {
    Dispatch(typeid(T), event);
}
template <class T>
Task<> DispatchAsync(Ref<T> event) {
    return DispatchAsync(typeid(T), std::move(event));
}

}  // namespace EventDispatcher
}  // namespace Quorvel::Engine
