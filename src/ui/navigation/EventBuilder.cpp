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
    events[type].push_back(std::make_shared<Listener>(std::move(listener)));
}

bool Observer::Holds(const std::type_info& type, const Object* owner, Detail::MethodKey method) const {
    const auto found = events.find(type);
    return found != events.end() &&
           std::ranges::any_of(found->second, [&](const auto& listener) { return listener->IsMethod(owner, method); });
}

void Observer::Remove(const std::type_info& type, const Object* owner, Detail::MethodKey method) {
    std::erase_if(events[type], [&](const auto& listener) { return listener->IsMethod(owner, method); });
}

void Observer::Fire(const std::type_info& type, const void* event) {
    const auto found = events.find(type);
    if (found == events.end()) return;
    const auto listeners = found->second;
    for (const auto& listener : listeners | std::views::reverse) {
        const Ref<Object> owner = listener->Owner.Lock();
        if (listener->HasOwner && !owner) continue;
        try {
            listener->Call(event);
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
