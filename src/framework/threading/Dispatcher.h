// Getting back to the main thread: the contract that the engine layer implements, and where an await resumes.
#pragma once

#include <functional>

#include "runtime/Enum.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Whatever and Resume leave it to the task: a wait begun on the main thread resumes there, any other anywhere.
enum class ContinueOn : int32_t { Whatever, Resume, Main };
ENUM_NAMES(ContinueOn, Whatever, Resume, Main);

using Awaitable = Detail::ThreadSwitch;

template <class T = void>
using AsyncAction = std::function<Task<T>()>;
/// Takes the action to call when it has finished.
using AsyncActionDelegate = std::function<void(std::function<void()> completed)>;

/// Safe on any thread.
class IDispatcher : public virtual Object {
public:
    virtual bool IsMainThread() const = 0;
    /// Runs the action at the next pump, never inside this call. Its failure is logged.
    virtual void MainThreadEnqueue(std::function<void()> action) = 0;
    /// Runs the action on the main thread, inline if this is it, and blocks for at most 2 s. Its failure is rethrown.
    virtual void MainThreadExecute(std::function<void()> action) = 0;
    /// The same with no time limit.
    virtual void MainThreadExecuteUnbounded(std::function<void()> action) = 0;

    /// Runs the function on the main thread and waits for its result, however long that takes.
    template <class Function>
    auto MainThreadEvaluate(Function function) {
        std::optional<decltype(function())> result;
        MainThreadExecuteUnbounded([&] { result.emplace(function()); });
        return *std::move(result);
    }

    /// Awaiting it does not yield when already on the main thread.
    Awaitable YieldToMain() const { return SwitchToMainThread(); }

    /// Runs the action on the main thread and ends as it does; if it returns a task, as that does.
    template <class Action, class Result = std::invoke_result_t<Action&>>
    std::conditional_t<IsTask<Result>, Result, Task<Result>> MainThreadAsync(Action action) const {
        co_await YieldToMain();
        if constexpr (IsTask<Result>) {
            co_return co_await action();
        } else {
            co_return action();
        }
    }
};

namespace TaskExtensions {

/// The task, and whether the code after its await resumes on the main thread.
template <class T = void>
using ContinueAwaiter = Detail::Placed<T>;

/// `co_await Continue(task, ContinueOn::Main)` resumes on the main thread, wherever it began.
template <class T>
[[nodiscard]] ContinueAwaiter<T> Continue(Task<T> task, ContinueOn contOn) {
    return {std::move(task), contOn == ContinueOn::Main};
}

}  // namespace TaskExtensions
}  // namespace Quorvel
