// The machinery under Task.h, kept untyped so that it is compiled once. Only the runtime includes it directly.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/Cancellation.h"
#include "runtime/Object.h"
#include "runtime/Recycler.h"

namespace Quorvel {

template <class T = void>
class Task;

enum class TaskStatus : uint8_t { Running, Succeeded, Faulted, Canceled };

namespace Detail {

class Suspension;
class VoidPromise;
template <class T>
class ValuePromise;

/// Something to do when a task ends.
class Continuation : public Object, public Recycler::Recycled {
public:
    virtual void Run() = 0;

    bool needsMainThread = false;
};

/// What the handles of one task share.
class TaskState : public Object, public Recycler::Recycled {
public:
    TaskState();
    /// Logs a failure that nobody saw.
    ~TaskState() override;

    TaskStatus Status() const { return status.load(std::memory_order_acquire); }
    /// The errors of a task that has ended; they count as seen from now on.
    const std::vector<std::exception_ptr>& ObserveErrors();

    /// Wins the right to end the task; Publish must follow.
    bool TryClaim() { return !claimed.exchange(true); }
    /// Ends it, well if there are no errors, and runs its continuations.
    void Publish(std::vector<std::exception_ptr> failures = {});
    bool TryComplete(std::exception_ptr error);
    bool TryCancel();

    /// False, with nothing added, when the task has already ended.
    bool TryAddContinuation(const Ref<Continuation>& continuation);
    void RemoveContinuation(const Continuation* continuation);
    bool HasContinuations() const;
    /// Takes a continuation back, and calls OnAbandoned if it was the last.
    void Abandon(const Continuation* continuation);

protected:
    /// Nobody waits any more. A wait that polls or queues on its waiter's behalf withdraws here.
    virtual void OnAbandoned() {}
    /// The task has ended; its continuations are about to run.
    virtual void OnEnded() {}

private:
    friend class Suspension;

    std::atomic<TaskStatus> status{TaskStatus::Running};
    std::atomic<bool> claimed{false};
    std::atomic<bool> observed{false};
    std::vector<std::exception_ptr> errors;
    std::vector<Ref<Continuation>, Recycler::Allocator<Ref<Continuation>>> continuations;
};

Ref<TaskState> NewState();

template <class T>
class ValueState : public TaskState {
public:
    /// A value that cannot be copied goes to its first reader.
    static T Read(TaskState& state) {
        T& stored = *static_cast<ValueState&>(state).value;
        if constexpr (std::is_copy_constructible_v<T>) {
            return stored;
        } else {
            return std::move(stored);
        }
    }

    bool TrySucceed(T result) {
        if (!TryClaim()) return false;
        value.emplace(std::move(result));
        Publish();
        return true;
    }

    std::optional<T> value;
};

/// What a coroutine takes from its first argument.
struct TaskContext {
    const Object* owner = nullptr;
    TaskScope* scope = nullptr;
};

TaskContext ContextOfObject(const Object* owner);

template <class First>
TaskContext ContextOfFirst(First& first) {
    using Plain = std::remove_const_t<First>;
    if constexpr (std::is_convertible_v<First*, const Object*>) {
        return ContextOfObject(&first);
    } else if constexpr (IsRef<Plain>) {
        return ContextOfObject(first.Identity());
    } else if constexpr (std::is_pointer_v<Plain> && std::is_class_v<std::remove_pointer_t<Plain>>) {
        return first ? ContextOfFirst(*first) : TaskContext{};
    } else if constexpr (requires { first.GetTaskScope(); }) {
        return {nullptr, first.GetTaskScope()};
    } else {
        return {};
    }
}

inline TaskContext ContextOf() {
    return {};
}

template <class First, class... Rest>
TaskContext ContextOf(First& first, Rest&...) {
    return ContextOfFirst(first);
}

class PromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        /// Frees the coroutine and lets go of its owner before any waiter resumes.
        void await_suspend(std::coroutine_handle<> coroutine) const noexcept;
        void await_resume() const noexcept {}

        PromiseBase* promise;
    };

    PromiseBase(Ref<TaskState> shared, TaskContext context);
    ~PromiseBase();

    /// A coroutine's frame comes from the recycler, and goes back there when it ends.
    static void* operator new(size_t size) { return Recycler::Allocate(size); }
    static void operator delete(void* frame, size_t size) noexcept { Recycler::Free(frame, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept;

    Ref<TaskState> state;
    Ref<const Object> owner;
    Ref<TaskScope> scope;
    std::exception_ptr error;
    /// Set when a wait is ended by its scope rather than by what it waited for.
    bool interrupted = false;
};

class AwaiterBase {
public:
    AwaiterBase(PromiseBase& waiter, const Ref<TaskState>& awaited, bool onMainThread = false) noexcept;
    AwaiterBase(const AwaiterBase&) = delete;
    ~AwaiterBase();

    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<> coroutine);

protected:
    /// The awaited task's error, or null; throws ScopeClosed when the waiter must unwind.
    std::exception_ptr TakeError();
    void ThrowIfFailed();

    bool SuspendUntil(void (*post)(std::function<void()>), std::coroutine_handle<> coroutine);

    PromiseBase& promise;
    Ref<TaskState> state;
    /// The waiter must reach the main thread even if the task has ended.
    bool mustSwitch;
};

struct ThreadSwitch {
    enum Target { Main, Pool, Later } target;
    CancellationToken token;
};

struct SwitchAwaiter : AwaiterBase {
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<> coroutine);
    void await_resume();

    ThreadSwitch request;
};

}  // namespace Detail
}  // namespace Quorvel
