/*
 * Keeps the listeners of all events in one shared list and calls those that hear a raised event. A
 * raise holds the list while it runs, and a change made meanwhile goes to another list, so the
 * loop never sees its own altered. The list given up this way becomes the spare, which is used
 * again once no raise holds it.
 */
#include "ui/navigation/EventBuilder.h"

#include <algorithm>
#include <ranges>

#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

namespace {

/// The room that a new list of listeners starts with: a screen or window listens to a few events.
constexpr size_t FirstRoom = 4;

}  // namespace

// An empty method key matches nothing, so listeners added without one are never taken for
// duplicates, and Remove does not find them; Clear and Reset still drop them.
bool Observer::Listener::IsMethod(const std::type_info& event, const Object* owner, Detail::MethodKey method) const {
    return method != Detail::MethodKey{} && Method == method && Owner.Get() == owner && Hears(event);
}

void Observer::Add(const std::type_info& type, Listener listener) {
    if (Holds(type, listener.Owner.Get(), listener.Method)) {
        Diagnostics::Warning(
            Format("Observer.AddListener OBSERVER WARNING, Event {0} is already registered with action {1}",
                   TypeOf(type).FullName(), TypeOf(*listener.Owner.Get()).Name()));
        return;
    }
    listener.Event = &type;
    Editable().push_back(std::move(listener));
}

bool Observer::Holds(const std::type_info& type, const Object* owner, Detail::MethodKey method) const {
    return listeners && std::ranges::any_of(*listeners, [&](const Listener& listener) {
               return listener.IsMethod(type, owner, method);
           });
}

void Observer::Remove(const std::type_info& type, const Object* owner, Detail::MethodKey method) {
    // Asked first because Editable may copy the list, which would be wasted when nothing matches.
    if (!Holds(type, owner, method)) return;
    std::erase_if(Editable(), [&](const Listener& listener) { return listener.IsMethod(type, owner, method); });
}

void Observer::Clear(const std::type_info& type) {
    const auto hears = [&type](const Listener& listener) { return listener.Hears(type); };
    if (listeners && std::ranges::any_of(*listeners, hears)) std::erase_if(Editable(), hears);
}

void Observer::Reset() {
    if (!listeners) return;
    if (listeners.use_count() > 1) {
        // The raise that holds the list goes on over it, and once it has ended the list serves the next listeners.
        spare = std::move(listeners);
    } else {
        listeners->clear();
    }
}

Observer::Listeners Observer::TakeList() {
    // A count of 1 means that no raise walks the spare any more. Clearing it keeps its room.
    if (spare && spare.use_count() == 1) {
        spare->clear();
        return std::move(spare);
    }
    auto made = std::make_shared<std::vector<Listener>>();
    made->reserve(FirstRoom);
    return made;
}

std::vector<Observer::Listener>& Observer::Editable() {
    if (!listeners) {
        listeners = TakeList();
    } else if (listeners.use_count() > 1) {
        // The running raise goes on over the old list. If it holds A and B, and B adds C when
        // called, this raise still calls just B and A; C hears the next one.
        Listeners copy = TakeList();
        copy->assign(listeners->begin(), listeners->end());
        spare = std::exchange(listeners, std::move(copy));
    }
    return *listeners;
}

void Observer::Fire(const std::type_info& type, const void* event) {
    if (muted || !listeners) return;
    // Held for the raise: the listeners may change the observer's list, or free the observer.
    const Listeners held = listeners;
    // The newest listener is called first.
    for (const Listener& listener : *held | std::views::reverse) {
        if (!listener.Hears(type)) continue;
        // The strong reference keeps the owner alive through the call. HasOwner tells a listener
        // that never had an owner, which is still called, from one whose owner is gone.
        const Ref<Object> owner = listener.Owner.Lock();
        if (listener.HasOwner && !owner) continue;
        // Caught for each listener, so that one that fails does not keep the event from the rest.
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
