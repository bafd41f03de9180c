#include "ui/navigation/EventBuilder.h"

#include <algorithm>
#include <ranges>

#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

bool Observer::Listener::IsMethod(const Object* owner, Detail::MethodKey method) const {
    return method != Detail::MethodKey{} && Method == method && Owner.Get() == owner;
}

void Observer::Add(const std::type_info& type, Listener listener) {
    if (Holds(type, listener.Owner.Get(), listener.Method)) {
        Diagnostics::Warning(
            Format("Observer.AddListener OBSERVER WARNING, Event {0} is already registered with action {1}",
                   TypeOf(type).FullName(), TypeOf(*listener.Owner.Get()).Name()));
        return;
    }
    Editable(type).push_back(std::move(listener));
}

bool Observer::Holds(const std::type_info& type, const Object* owner, Detail::MethodKey method) const {
    const auto found = events.find(type);
    return found != events.end() && std::ranges::any_of(*found->second, [&](const Listener& listener) {
               return listener.IsMethod(owner, method);
           });
}

void Observer::Remove(const std::type_info& type, const Object* owner, Detail::MethodKey method) {
    std::erase_if(Editable(type), [&](const Listener& listener) { return listener.IsMethod(owner, method); });
}

void Observer::Clear(const std::type_info& type) {
    if (const auto found = events.find(type); found != events.end() && !found->second->empty()) Editable(type).clear();
}

void Observer::Reset() {
    for (auto& [type, listeners] : events) {
        if (listeners.use_count() > 1) {
            listeners = std::make_shared<std::vector<Listener>>();
        } else {
            listeners->clear();
        }
    }
}

std::vector<Observer::Listener>& Observer::Editable(const std::type_info& type) {
    Listeners& listeners = events[type];
    if (!listeners) {
        listeners = std::make_shared<std::vector<Listener>>();
    } else if (listeners.use_count() > 1) {
        listeners = std::make_shared<std::vector<Listener>>(*listeners);
    }
    return *listeners;
}

void Observer::Fire(const std::type_info& type, const void* event) {
    if (muted) return;
    const auto found = events.find(type);
    if (found == events.end()) return;
    // Held for the raise: the listeners may change the observer's lists, or free the observer.
    const Listeners listeners = found->second;
    for (const Listener& listener : *listeners | std::views::reverse) {
        const Ref<Object> owner = listener.Owner.Lock();
        if (listener.HasOwner && !owner) continue;
        try {
            listener.Call(event);
        } catch (const std::exception&) {
            Diagnostics::Error("Observer.FireEvent Error when reacting to event ex: " +
                               DescribeError(std::current_exception()));
        }
    }
}

void Observer::ThrowException(const ExceptionEventBase& error) {
    try {
        OnGameException(error);
    } catch (const std::exception&) {
        Diagnostics::Error("Observer.ThrowException Error when throwing exception " + TypeOf(typeid(error)).Name());
        Diagnostics::ReportException(std::current_exception());
    }
}

}  // namespace Quorvel
