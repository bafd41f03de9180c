// Task<T> is a coroutine that starts at once, runs to its first real wait, can be awaited any number of times and
// runs on when dropped. A wait begun on the main thread resumes there; awaiting a finished task does not yield.
// The first argument (`this` for a method) is kept alive if it is an Object, and lends the task its TaskScope.
#pragma once

#include <array>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "runtime/Cancellation.h"
#include "runtime/Errors.h"
#include "runtime/Object.h"
#include "runtime/TaskState.h"

namespace Quorvel {

/// The tasks of something that ends: a component, a battle. Close it before freeing anything they use.
/// An Object joins by overriding GetTaskScope; any other class by declaring `TaskScope* GetTaskScope() const`.
class TaskScope final : public Object {
public:
    /// Makes every pending wait throw ScopeClosed before it returns; a task that is running throws at its next wait.
    void Close();
    bool IsClosed() const { return closed; }
    int PendingWaitCount() const;

    TaskScope* GetTaskScope() const override { return const_cast<TaskScope*>(this); }

private:
    friend class Detail::Suspension;

    std::atomic<bool> closed{false};
    Detail::Suspension* first = nullptr;
    Detail::Suspension* last = nullptr;
};

/// A task with no result, and the base of those that have one. A default task stands for none: it tests false and
/// counts as completed.
template <>
class Task<void> {
public:
    using promise_type = Detail::VoidPromise;
    using ValueType = void;

    Task() = default;
    Task(std::nullptr_t) {}
    explicit Task(Ref<Detail::TaskState> shared) : state(std::move(shared)) {}

    explicit operator bool() const { return static_cast<bool>(state); }
    bool operator==(const Task&) const = default;

    TaskStatus Status() const;
    /// Ended in any of the three ways.
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    /// What awaiting it would throw, or null. Asking counts as having seen the failure.
    std::exception_ptr Error() const;
    /// Every failure; only WhenAll has more than one.
    std::vector<std::exception_ptr> Errors() const;

    /// Blocks until it ends and throws its error. On the main thread the queue is pumped meanwhile, but no frame runs.
    void Wait() const;
    /// False when the time ran out first.
    bool Wait(TimeSpan timeout) const;
    void Result() const { Wait(); }

    /// Says that nobody will await it: a failure is logged as it happens rather than when the task is freed.
    void Forget() const;
    /// Calls back once it has ended in any way: at once if it has, and on the main thread if asked from there.
    void OnCompleted(std::function<void()> callback) const;

    const Ref<Detail::TaskState>& State() const { return state; }

protected:
    Ref<Detail::TaskState> state;
};

template <class T>
class Task : public Task<void> {
public:
    using promise_type = Detail::ValuePromise<T>;
    using ValueType = T;

    Task() = default;
    Task(std::nullptr_t) {}
    explicit Task(Ref<Detail::TaskState> shared) : Task<void>(std::move(shared)) {}

    /// Wait(), then the value.
    T Result() const {
        Wait();
        return Detail::ValueState<T>::Read(*state);
    }
};

/// How a task ended, from `co_await Try(task)`.
template <class T = void>
struct Outcome;

template <>
struct Outcome<void> {
    explicit operator bool() const { return !Error; }
    bool IsCanceled() const { return IsCancellation(Error); }
    bool IsFaulted() const { return Error && !IsCanceled(); }
    /// The error if it is of that kind, or null.
    template <class Kind = Exception>
    const Kind* ErrorAs() const {
        return Quorvel::ErrorAs<Kind>(Error);
    }
    void ThrowIfFailed() const {
        if (Error) std::rethrow_exception(Error);
    }

    std::exception_ptr Error;
};

template <class T>
struct Outcome : Outcome<void> {
    /// The value; throws the error if there is one.
    T& Get() {
        ThrowIfFailed();
        return *Value;
    }

    std::optional<T> Value;
};

namespace Detail {

template <class T>
struct Tried {
    Task<T> task;
};

template <class T>
struct Placed {
    Task<T> task;
    bool onMainThread;
};

template <class T>
struct TaskAwaiter : AwaiterBase {
    T await_resume() {
        ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return ValueState<T>::Read(*state);
    }
};

template <class T>
struct OutcomeAwaiter : AwaiterBase {
    Outcome<T> await_resume() {
        Outcome<T> outcome;
        outcome.Error = TakeError();
        if constexpr (!std::is_void_v<T>) {
            if (outcome) outcome.Value.emplace(ValueState<T>::Read(*state));
        }
        return outcome;
    }
};

class Promise : public PromiseBase {
public:
    using PromiseBase::PromiseBase;

    template <class T>
    TaskAwaiter<T> await_transform(const Task<T>& task) {
        return {{*this, task.State()}};
    }
    template <class T>
    OutcomeAwaiter<T> await_transform(const Tried<T>& tried) {
        return {{*this, tried.task.State()}};
    }
    template <class T>
    TaskAwaiter<T> await_transform(const Placed<T>& placed) {
        return {{*this, placed.task.State(), placed.onMainThread}};
    }
    SwitchAwaiter await_transform(ThreadSwitch target) { return {{*this, nullptr}, std::move(target)}; }
    /// Anything with a `ToTask()` can be awaited as it is.
    template <class Source>
        requires requires(Source& source) { source.ToTask(); }
    auto await_transform(Source&& source) {
        return await_transform(source.ToTask());
    }
};

class VoidPromise : public Promise {
public:
    template <class... Args>
    explicit VoidPromise(Args&... args) : Promise(NewState(), ContextOf(args...)) {}
    Task<> get_return_object() { return Task<>(state); }
    void return_void() {}
};

template <class T>
class ValuePromise : public Promise {
public:
    template <class... Args>
    explicit ValuePromise(Args&... args) : Promise(Make<ValueState<T>>(), ContextOf(args...)) {}
    Task<T> get_return_object() { return Task<T>(state); }
    void return_value(T value) { static_cast<ValueState<T>&>(*state).value.emplace(std::move(value)); }
};

template <class T>
Ref<TaskState> NewStateOf() {
    if constexpr (std::is_void_v<T>) {
        return NewState();
    } else {
        return Make<ValueState<T>>();
    }
}

class CompletionSourceBase {
public:
    CompletionSourceBase(const CompletionSourceBase&) = default;
    CompletionSourceBase& operator=(const CompletionSourceBase&) = default;

    bool IsCompleted() const { return state->Status() != TaskStatus::Running; }

    /// An OperationCanceledException ends the task as cancelled.
    bool TrySetException(std::exception_ptr error) const { return state->TryComplete(std::move(error)); }
    template <std::derived_from<std::exception> Kind>
    bool TrySetException(Kind error) const {
        return TrySetException(std::make_exception_ptr(std::move(error)));
    }
    bool TrySetCanceled() const { return state->TryCancel(); }

    template <class Kind>
    void SetException(Kind error) const {
        RequireFirst(TrySetException(std::move(error)));
    }
    void SetCanceled() const { RequireFirst(TrySetCanceled()); }

    bool operator==(const CompletionSourceBase&) const = default;

protected:
    explicit CompletionSourceBase(Ref<TaskState> shared) : state(std::move(shared)) {}
    static void RequireFirst(bool wasFirst);

    Ref<TaskState> state;
};

}  // namespace Detail

/// A task that is ended by hand, from any thread; its waiters resume inside the call. The first completion wins: later
/// ones return false (TrySet) or throw (Set). Copies share the task; assign `{}` for a new one.
template <class T = void>
class TaskCompletionSource : public Detail::CompletionSourceBase {
public:
    TaskCompletionSource() : CompletionSourceBase(Detail::NewStateOf<T>()) {}

    Task<T> GetTask() const { return Task<T>(state); }
    bool TrySetResult(T value) const {
        return static_cast<Detail::ValueState<T>&>(*state).TrySucceed(std::move(value));
    }
    void SetResult(T value) const { RequireFirst(TrySetResult(std::move(value))); }
};

template <>
class TaskCompletionSource<void> : public Detail::CompletionSourceBase {
public:
    TaskCompletionSource() : CompletionSourceBase(Detail::NewState()) {}

    Task<> GetTask() const { return Task<>(state); }
    bool TrySetResult() const { return state->TryComplete(nullptr); }
    void SetResult() const { RequireFirst(TrySetResult()); }
};

Task<> CompletedTask();

template <class T>
Task<T> TaskFromResult(T value) {
    const TaskCompletionSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

/// Takes an error object or a std::exception_ptr.
template <class T = void, class Kind>
Task<T> TaskFromException(Kind error) {
    const TaskCompletionSource<T> source;
    source.SetException(std::move(error));
    return source.GetTask();
}

template <class T = void>
Task<T> CanceledTask() {
    const TaskCompletionSource<T> source;
    source.SetCanceled();
    return source.GetTask();
}

/// `co_await Try(task)` gives an Outcome in place of throwing, so that the code that deals with a failure can itself
/// wait, which a catch block cannot. Only ScopeClosed still comes through.
template <class T>
[[nodiscard]] Detail::Tried<T> Try(Task<T> task) {
    return {std::move(task)};
}

namespace Detail {
/// The joins themselves; they take the tasks out of the span.
Task<> WhenAllOf(std::span<Task<>> tasks);
Task<int> WhenAnyOf(std::span<Task<>> tasks);
}  // namespace Detail

/// Ends when all have ended, with the first failure in list order, else as cancelled if any was.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class... Results>
Task<> WhenAll(Task<Results>... tasks) {
    std::array<Task<>, sizeof...(Results)> listed{std::move(tasks)...};
    return Detail::WhenAllOf(listed);
}

/// The same, with the results in list order.
template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
    std::vector<T> results;
    for (const Task<T>& task : tasks) results.push_back(task.Result());
    co_return results;
}

/// The index of the first to end, in whatever way. The others run on.
Task<int> WhenAny(std::vector<Task<>> tasks);

template <class... Results>
Task<int> WhenAny(Task<Results>... tasks) {
    std::array<Task<>, sizeof...(Results)> listed{std::move(tasks)...};
    return Detail::WhenAnyOf(listed);
}

/// Succeeds when the token is cancelled. It listens only while it is held or awaited.
Task<> WhenCanceled(CancellationToken token);

/// Stops waiting, as cancelled, when the token is; the task itself runs on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    if (!task.IsCompleted() && co_await WhenAny(task, WhenCanceled(token)) == 1) throw OperationCanceledException();
    co_return co_await task;
}

/// Calls `continuation(task)` once the task has ended in any way.
template <class T, class Function>
auto ContinueWith(Task<T> task, Function continuation) -> Task<decltype(continuation(task))> {
    co_await WhenAny(task);
    co_return continuation(task);
}

/// `co_await SwitchToMainThread()` goes on at once when it is already there.
[[nodiscard]] inline Detail::ThreadSwitch SwitchToMainThread(CancellationToken token = {}) {
    return {Detail::ThreadSwitch::Main, std::move(token)};
}
[[nodiscard]] inline Detail::ThreadSwitch SwitchToThreadPool() {
    return {Detail::ThreadSwitch::Pool, {}};
}
/// Always suspends: to the next pump of the main queue on the main thread, to the pool elsewhere.
[[nodiscard]] inline Detail::ThreadSwitch Yield() {
    return {Detail::ThreadSwitch::Later, {}};
}

/// A callback made of a coroutine lambda and what it would have captured. A lambda's captures die with it at its first
/// wait, whereas parameters live in the coroutine:
/// `BindAsync([](Ref<Shop> self, int id) -> Task<> { co_await self->Buy(id); }, Ref(this), id)`.
template <class Coroutine, class... Bound>
auto BindAsync(Coroutine coroutine, Bound... bound) {
    static_assert(std::is_empty_v<Coroutine>, "A coroutine lambda must not capture");
    return [coroutine,
            bound...]<class... Args>(Args&&... args) -> decltype(coroutine(bound..., std::forward<Args>(args)...)) {
        return coroutine(bound..., std::forward<Args>(args)...);
    };
}

template <class T>
inline constexpr bool IsTask = false;
template <class T>
inline constexpr bool IsTask<Task<T>> = true;

}  // namespace Quorvel
