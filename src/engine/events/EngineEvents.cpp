/*
 * Routes an event to the listener stored under its type index. Both dispatch functions look it up
 * in the IEventHandler singleton inside their try block, so a failed lookup and a throwing
 * listener end in the same kind of log entry.
 */
#include "engine/events/EngineEvents.h"

#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel::Engine {
namespace {

// The key is the type passed in: the template overloads pass typeid(T), so an event handed over as
// its base class looks for the base's listener.
Ref<IEventListener> ListenerFor(std::type_index type, const Object& event) {
    const auto listener = InstanceProvider::Get<IEventHandler>()->Get(type);
    if (!listener) throw NullReferenceException(Format("Missing listener for event [{0}]", TypeOf(event).Name()));
    return listener;
}

}  // namespace

void EventHandler::Register(std::type_index type, const Ref<IEventListener>& listener) {
    // try_emplace leaves an existing entry alone, so replacing a listener takes an Unregister
    // first.
    listeners.try_emplace(type, listener);
}

Ref<IEventListener> EventHandler::Get(std::type_index type) const {
    const auto found = listeners.find(type);
    return found == listeners.end() ? nullptr : found->second;
}

namespace EventDispatcher {

void Dispatch(std::type_index type, const Object& event) {
    try {
        ListenerFor(type, event)->Process(event);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"Dispatch", "EventDispatcher"});
    }
}

Task<> DispatchAsync(std::type_index type, Ref<Object> event) {
    try {
        co_await ListenerFor(type, *event)->ProcessAsync(event);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, {"DispatchAsync", "EventDispatcher"});
    }
}

}  // namespace EventDispatcher
}  // namespace Quorvel::Engine
