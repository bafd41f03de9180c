// Runs an operation again after a failure, or only to log its failure. Records name the caller as their origin.
#pragma once

#include <functional>
#include <type_traits>

#include "framework/logging/Log.h"
#include "runtime/Task.h"

namespace Quorvel::RetryHelper {

/// Marks the error with its attempt's number as "InfraTry", logs it, and waits two seconds.
Task<> PauseAfterFailure(std::exception_ptr error, int attempt, LogSite site);

template <class Action>
using TaskOf = std::conditional_t<IsTask<std::invoke_result_t<Action&>>, std::invoke_result_t<Action&>,
                                  Task<std::invoke_result_t<Action&>>>;

/// Calls a plain or an asynchronous action, with any failure in the task.
template <class Action>
TaskOf<Action> Attempt(std::reference_wrapper<Action> action) {
    if constexpr (IsTask<std::invoke_result_t<Action&>>) {
        co_return co_await action();
    } else {
        co_return action();
    }
}

/// `retries` counts all attempts. It fails as the last one did; with none at all it gives the default value.
template <class Action>
TaskOf<Action> Retry(int retries, Action action, LogSite site = LogSite::Current()) {
    for (int attempt = 1; attempt <= retries; ++attempt) {
        const auto task = Attempt(std::ref(action));
        const auto outcome = co_await Try(Task<>(task));
        if (!outcome) co_await PauseAfterFailure(outcome.Error, attempt, site);
        if (outcome || attempt == retries) co_return co_await task;
    }
    co_return std::remove_cvref_t<decltype(std::declval<TaskOf<Action>>().Result())>();
}

// These never fail.
Task<> RunAndForget(Task<> action, LogSite site = LogSite::Current());
Task<> RunAndForget(std::function<Task<>()> action, LogSite site = LogSite::Current());

}  // namespace Quorvel::RetryHelper
