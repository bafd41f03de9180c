// Calls callbacks and events so that an error in one is logged instead of reaching the caller.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "framework/logging/Log.h"
#include "runtime/Event.h"

namespace Quorvel::DelegateExtensions {

/// An empty callback does nothing. When there is no answer, the result is the default value.
template <class Callback, class... Args>
auto SafeInvoke(const Callback& callback, Args&&... args) {
    using Result = std::invoke_result_t<const Callback&, Args...>;
    if constexpr (std::is_class_v<Callback> && requires { callback.operator bool(); }) {
        if (!callback) return Result();
    }
    try {
        return callback(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        Log::Error(error);
        return Result();
    }
}

void LogHandlerError(const std::exception& error, const std::type_info& handler, const Object* owner);

/// A handler that fails does not keep those after it from running.
template <class... Args>
void SafeInvokeEach(const Event<Args...>& event, const std::type_identity_t<Args>&... args) {
    event.RaiseGuarded(LogHandlerError, args...);
}

}  // namespace Quorvel::DelegateExtensions
