// Bounding, ordering and observing tasks. For waiting on several at once, see WhenAll.
#pragma once

#include <algorithm>
#include <tuple>

#include "framework/core/CmdResult.h"
#include "framework/threading/Dispatcher.h"
#include "runtime/DateTime.h"

namespace Quorvel {

enum class WaitResult : int32_t { TimedOut, Cancelled };
ENUM_NAMES(WaitResult, TimedOut, Cancelled);

enum class SpinWaitResult : int32_t { Cancelled };
ENUM_NAMES(SpinWaitResult, Cancelled);

/// How a task ended. A cancellation is an OperationCanceledException.
template <class T = void>
struct TaskResult;

template <>
struct TaskResult<void> {
    bool IsSuccessful() const { return !Exception; }

    std::exception_ptr Exception;
};

using ITaskResult = TaskResult<void>;

template <class T>
struct TaskResult : ITaskResult {
    T Result{};
};

namespace SafeTaskExtensions {

/// A task that always succeeds, with how the source ended.
template <class T>
Task<TaskResult<T>> ToSafeTask(Task<T> source) {
    auto outcome = co_await Try(source);
    TaskResult<T> result;
    result.Exception = outcome.Error;
    if constexpr (!std::is_void_v<T>) {
        if (outcome) result.Result = std::move(outcome.Get());
    }
    co_return result;
}

}  // namespace SafeTaskExtensions

namespace TaskExtensions {

inline constexpr char CancelledMessage[] = "The operation was cancelled";
std::string TimedOutMessage(TimeSpan timeout);

/// Whether the task ends, in any way, before the time runs out or the token is cancelled. -1 ms is no limit.
Task<bool> EndsWithin(Task<> task, TimeSpan timeout, CancellationToken token);

/// False when the time ran out or the token was cancelled. The task's own failure is thrown.
Task<bool> WithTimeout(Task<> task, TimeSpan timeout, CancellationToken token = {});

template <class T>
    requires(!std::is_void_v<T>)
Task<CmdResult<T, WaitResult>> WithTimeout(Task<T> task, TimeSpan timeout, CancellationToken token = {}) {
    const bool ended = !token.IsCancellationRequested() && co_await EndsWithin(task, timeout, token);
    if (token.IsCancellationRequested()) co_return {WaitResult::Cancelled, CancelledMessage};
    if (!ended) co_return {WaitResult::TimedOut, TimedOutMessage(timeout)};
    co_return co_await task;
}

/// Looks at the task every `wakeInterval`. Cancelling ends the polling only: the call still ends with the task.
Task<> SpinWait(Task<> task, TimeSpan wakeInterval, std::function<bool()> isCancelledProvider);
Task<> SpinWait(Task<> task, TimeSpan wakeInterval, CancellationToken ct);

template <class T>
    requires(!std::is_void_v<T>)
Task<CmdResult<T, SpinWaitResult>> SpinWait(Task<T> task, TimeSpan wakeInterval, CancellationToken ct) {
    if (!ct.IsCancellationRequested()) co_await SpinWait(Task<>(task), wakeInterval, ct);
    if (ct.IsCancellationRequested()) co_return {SpinWaitResult::Cancelled, CancelledMessage};
    co_return co_await task;
}

/// The results as a tuple. A failure surfaces when its task's turn comes.
template <class... Results>
Task<std::tuple<Results...>> AllResults(Task<Results>... tasks) {
    co_return std::tuple<Results...>{co_await tasks...};
}

/// Hands out tasks in the order in which they end. Await each GetNext before asking again:
/// `for (auto order = InOrder(tasks); order->HasNext();) Use(co_await order->GetNext());`
template <class T>
class TaskFirstEnumerator : public Object {
public:
    /// A task given twice is handed out once.
    explicit TaskFirstEnumerator(const std::vector<Task<T>>& all) {
        for (const Task<T>& task : all) {
            if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) tasks.push_back(task);
        }
    }

    bool HasNext() const { return !tasks.empty(); }

    /// The next result, or the task itself if it has none.
    Task<std::conditional_t<std::is_void_v<T>, Task<>, T>> GetNext() {
        const std::vector<Task<>> waited(tasks.begin(), tasks.end());
        const Task<T> ended(waited[co_await WhenAny(waited)].State());
        std::erase(tasks, ended);
        if constexpr (std::is_void_v<T>) {
            co_return ended;
        } else {
            co_return co_await ended;
        }
    }

private:
    std::vector<Task<T>> tasks;
};

template <class T>
Ref<TaskFirstEnumerator<T>> InOrder(const std::vector<Task<T>>& tasks) {
    return Make<TaskFirstEnumerator<T>>(tasks);
}

template <class T>
Task<T> AsTask(T value) {
    return TaskFromResult(std::move(value));
}

/// Hands a failure or a cancellation to the handler. With no handler, or one that throws, a failure is logged.
void ForgetSafe(Task<> task, std::function<void(std::exception_ptr)> exceptionHandler = {});

}  // namespace TaskExtensions

using SafeTaskExtensions::ToSafeTask;

}  // namespace Quorvel
