/*
 * Suspends and resumes the coroutines behind tasks, and ends the tasks they wait for. Each wait
 * that really suspends becomes a Suspension, linked into a process-wide list, its scope's list if
 * there is one, and the awaited task's continuations; whichever side unlists it first resumes it.
 * A task ends through a claim, then Publish, which changes the status under taskMutex and runs the
 * waiters after letting go of it. Closing a scope or unwinding everything resumes waiters early,
 * and their await then throws ScopeClosed. Joins, callbacks and thread switches are built on the
 * same continuations and suspensions.
 */
#include "runtime/Task.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "runtime/Diagnostics.h"
#include "runtime/PendingWait.h"
#include "runtime/Scheduler.h"
#include "runtime/SuspendedTasks.h"

namespace Quorvel {
namespace Detail {
namespace {

/// Guards every task's continuations and the lists of suspensions. No other code runs while it is held.
constinit std::mutex taskMutex;

/// Continuations nest this deep; deeper ones wait for the stack to unwind, so a long chain cannot overflow it.
constexpr int MaxInlineDepth = 64;
thread_local int inlineDepth = 0;
// Continuations that met the depth limit on this thread. Being per thread, it needs no lock, and
// the references keep the entries alive until they run.
thread_local std::deque<Ref<Continuation>, Recycler::Allocator<Ref<Continuation>>> deferred;
// Per thread, so UnwindAllTasks refuses new waits only on the thread that called it.
thread_local bool unwindingAll = false;

void RunNested(Continuation& continuation) {
    ++inlineDepth;
    continuation.Run();
    --inlineDepth;
}

// In a chain of 100 tasks each awaiting the one before, the first 64 continuations nest; the 65th
// finds inlineDepth at 64 and is queued until the outermost call is back at 0. A job posted to the
// main thread comes through here again, so the limit holds there too.
void RunContinuation(const Ref<Continuation>& continuation) {
    if (continuation->needsMainThread && !MainThread::IsCurrent()) {
        MainThread::Post(Recycler::Callable([continuation] { RunContinuation(continuation); }));
    } else if (inlineDepth >= MaxInlineDepth) {
        deferred.push_back(continuation);
    } else {
        RunNested(*continuation);
        if (inlineDepth == 0) RunDeferredContinuations();
    }
}

// A closed scope never reopens, so a coroutine that catches ScopeClosed and waits again gets it
// again.
bool MustUnwind(const PromiseBase& promise) {
    return promise.interrupted || unwindingAll || (promise.scope && promise.scope->IsClosed());
}

std::exception_ptr CanceledError() {
    return std::make_exception_ptr(OperationCanceledException("A task was canceled."));
}

void ReportUnobserved(const std::vector<std::exception_ptr>& errors) {
    for (const auto& error : errors) Diagnostics::ReportException(error, "Unobserved task failure");
}

// Not a Suspension, so closing a scope or unwinding all tasks neither runs nor drops it.
class CallbackContinuation final : public Continuation {
public:
    explicit CallbackContinuation(std::function<void()> action) : callback(std::move(action)) {}
    void Run() override { Diagnostics::RunGuarded(callback, "A task's completion callback failed"); }

private:
    std::function<void()> callback;
};

}  // namespace

/// One suspended coroutine. It is listed in its scope and in the process, and whoever takes it off the lists resumes
/// it: the awaited task when that ends, or the scope when that closes.
class Suspension final : public Continuation {
public:
    Suspension(PromiseBase& waiter, std::coroutine_handle<> handle, TaskState* task)
        : promise(waiter), scope(waiter.scope.Get()), coroutine(handle), awaited(task) {}

    /// False when there is nothing to wait for any more. After true, another thread may already be resuming it.
    bool Begin() {
        // Checking and listing under one lock leaves no gap: a task that ends, or a scope that
        // closes, is either noticed here or finds this suspension listed afterwards.
        const std::lock_guard lock(taskMutex);
        if (MustUnwind(promise)) return false;
        if (awaited) {
            if (awaited->Status() != TaskStatus::Running) return false;
            awaited->continuations.emplace_back(this);
        }
        // The lists hold bare pointers, so this reference keeps the suspension alive while listed.
        // Whoever unlists it releases the reference after resuming.
        RetainReference();
        listed = true;
        Link(&Suspension::inProcess, firstOfAll, lastOfAll);
        if (scope) Link(&Suspension::inScope, scope->first, scope->last);
        return true;
    }

    void Run() override {
        {
            const std::lock_guard lock(taskMutex);
            // The scope may have resumed the coroutine first, for instance while a posted job was
            // still queued. Resuming it a second time would be undefined behaviour.
            if (!listed) return;
            Unlist();
        }
        // Resumed without the lock, since the coroutine may begin another wait and the mutex is
        // not recursive. Afterwards its frame may be gone, so promise, scope and awaited must not
        // be touched.
        coroutine.resume();
        ReleaseReference();
    }

    static void InterruptScope(TaskScope& closed) { InterruptEach(closed.first); }
    static void InterruptAll() { InterruptEach(firstOfAll); }

    static int CountAll() {
        const std::lock_guard lock(taskMutex);
        int count = 0;
        for (const Suspension* each = firstOfAll; each; each = each->inProcess.next) ++count;
        return count;
    }

    static int CountIn(const TaskScope& counted) {
        const std::lock_guard lock(taskMutex);
        int count = 0;
        for (const Suspension* each = counted.first; each; each = each->inScope.next) ++count;
        return count;
    }

private:
    // One pair for each list, so a suspension can leave both without a search.
    struct Links {
        Suspension* previous = nullptr;
        Suspension* next = nullptr;
    };

    // Takes the head afresh each time, because resumed code may add or remove suspensions. The
    // coroutines resume on the calling thread, even those whose wait began on the main thread.
    static void InterruptEach(Suspension*& first) {
        while (Suspension* taken = TakeFirst(first)) {
            taken->promise.interrupted = true;
            // Must come before the resume, which may free the awaited task. It lets a task that
            // has lost its last waiter react.
            if (taken->awaited) taken->awaited->Abandon(taken);
            taken->coroutine.resume();
            taken->ReleaseReference();
        }
    }

    // Finding and unlisting in one hold of the lock is what claims the suspension: a Run on
    // another thread then sees it unlisted and returns.
    static Suspension* TakeFirst(Suspension*& first) {
        const std::lock_guard lock(taskMutex);
        Suspension* taken = first;
        if (taken) taken->Unlist();
        return taken;
    }

    // The caller holds taskMutex, and the coroutine has not been resumed yet, so the scope is
    // still valid.
    void Unlist() {
        listed = false;
        Unlink(&Suspension::inProcess, firstOfAll, lastOfAll);
        if (scope) Unlink(&Suspension::inScope, scope->first, scope->last);
    }

    // Appends at the tail, so InterruptEach resumes the oldest wait first. The caller holds
    // taskMutex.
    void Link(Links Suspension::* links, Suspension*& first, Suspension*& last) {
        (this->*links).previous = last;
        (last ? (last->*links).next : first) = this;
        last = this;
    }

    void Unlink(Links Suspension::* links, Suspension*& first, Suspension*& last) {
        // A missing neighbour means an end of the list. With A, B, C, removing A makes B the first
        // and clears B's previous; removing a sole element sets both ends to null.
        const auto [previous, next] = this->*links;
        (previous ? (previous->*links).next : first) = next;
        (next ? (next->*links).previous : last) = previous;
    }

    static inline Suspension* firstOfAll = nullptr;
    static inline Suspension* lastOfAll = nullptr;

    // The coroutine holds these, so they are valid until it is resumed.
    PromiseBase& promise;
    TaskScope* scope;
    std::coroutine_handle<> coroutine;
    TaskState* awaited;

    Links inProcess;
    Links inScope;
    bool listed = false;
};

void RunDeferredContinuations() {
    while (!deferred.empty()) {
        const Ref<Continuation> next = std::move(deferred.front());
        deferred.pop_front();
        // Running at depth 1 or more keeps an inner RunContinuation from starting a drain of its
        // own, which would let the stack grow again.
        RunNested(*next);
    }
}

void UnwindAllTasks() {
    // The old value is restored afterwards, so a nested call does not switch the flag off for the
    // outer one.
    const bool before = std::exchange(unwindingAll, true);
    Suspension::InterruptAll();
    unwindingAll = before;
}

TaskState::TaskState() = default;

TaskState::~TaskState() {
    if (!observed) ReportUnobserved(errors);
}

// The errors are written once, before the status leaves Running, so call this only for a task that
// has ended. The flag keeps the destructor from reporting them again.
const std::vector<std::exception_ptr>& TaskState::ObserveErrors() {
    observed.store(true, std::memory_order_relaxed);
    return errors;
}

void TaskState::Publish(std::vector<std::exception_ptr> failures) {
    // OnEnded may drop the last other reference, as a join does when it clears `running`.
    const Ref<TaskState> held(this);
    errors = std::move(failures);
    TaskStatus outcome = TaskStatus::Succeeded;
    // The first error alone decides: none gives Succeeded, a cancellation gives Canceled, anything
    // else Faulted.
    if (!errors.empty()) outcome = IsCancellation(errors.front()) ? TaskStatus::Canceled : TaskStatus::Faulted;

    decltype(continuations) waiting;
    {
        // Status and list change together, so a continuation is either in the swapped list or
        // refused by TryAddContinuation; none is left behind unrun.
        const std::lock_guard lock(taskMutex);
        status.store(outcome, std::memory_order_release);
        waiting.swap(continuations);
    }
    OnEnded();
    WakeBlockedThreads();
    for (const auto& continuation : waiting) RunContinuation(continuation);
}

// A null error means success. Of several threads only the one that wins the claim publishes; until
// it has, the task still reads as Running.
bool TaskState::TryComplete(std::exception_ptr error) {
    if (!TryClaim()) return false;
    std::vector<std::exception_ptr> failures;
    if (error) failures.push_back(std::move(error));
    Publish(std::move(failures));
    return true;
}

bool TaskState::TryCancel() {
    // The first test merely spares building an exception; the claim inside TryComplete decides.
    return !claimed && TryComplete(CanceledError());
}

// False means the task has already ended and will not run the continuation, so the caller has to
// act itself.
bool TaskState::TryAddContinuation(const Ref<Continuation>& continuation) {
    const std::lock_guard lock(taskMutex);
    if (Status() != TaskStatus::Running) return false;
    continuations.push_back(continuation);
    return true;
}

void TaskState::RemoveContinuation(const Continuation* continuation) {
    // Declared before the lock so that it is released after it: freeing a continuation can run
    // destructors that need taskMutex.
    Ref<Continuation> removed;
    const std::lock_guard lock(taskMutex);
    const auto found = std::ranges::find(continuations, continuation, &Ref<Continuation>::Get);
    if (found == continuations.end()) return;
    removed = std::move(*found);
    continuations.erase(found);
}

bool TaskState::HasContinuations() const {
    const std::lock_guard lock(taskMutex);
    return !continuations.empty();
}

// With null nothing is removed and only the check is made, for a waiter that never got listed.
void TaskState::Abandon(const Continuation* continuation) {
    RemoveContinuation(continuation);
    if (Status() == TaskStatus::Running && !HasContinuations()) OnAbandoned();
}

Ref<TaskState> NewState() {
    return Make<TaskState>();
}

// A null or dying owner gives an empty context: the task then has no scope, and no Close reaches
// it.
TaskContext ContextOfObject(const Object* owner) {
    // An object whose destructor is running can no longer be kept alive.
    if (!owner || owner->ReferenceCount() <= 0) return {};
    return {owner, owner->GetTaskScope()};
}

PromiseBase::PromiseBase(Ref<TaskState> shared, TaskContext context)
    : state(std::move(shared)), owner(context.owner), scope(context.scope) {}

PromiseBase::~PromiseBase() = default;

void PromiseBase::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const ScopeClosed&) {
        // A coroutine ended by its scope counts as canceled, not as faulted.
        error = CanceledError();
    } catch (...) {
        error = std::current_exception();
    }
}

void PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> coroutine) const noexcept {
    // Destroying the frame frees the promise and this awaiter, so everything needed later is moved
    // out first. Locals, parameters and the owner reference are gone before any waiter learns that
    // the task has ended.
    const Ref<TaskState> state = std::move(promise->state);
    Ref<const Object> owner = std::move(promise->owner);
    std::exception_ptr error = std::move(promise->error);
    coroutine.destroy();
    owner.Reset();
    state->TryComplete(std::move(error));
}

AwaiterBase::AwaiterBase(PromiseBase& waiter, const Ref<TaskState>& awaited, bool onMainThread) noexcept
    : promise(waiter), state(awaited), mustSwitch(onMainThread && !MainThread::IsCurrent()) {}

AwaiterBase::~AwaiterBase() = default;

bool AwaiterBase::await_ready() const noexcept {
    // A finished task still suspends when the wait has to move to the main thread.
    return !mustSwitch && (!state || state->Status() != TaskStatus::Running);
}

bool AwaiterBase::await_suspend(std::coroutine_handle<> coroutine) {
    const auto suspension = Make<Suspension>(promise, coroutine, state.Get());
    // Set before Begin, after which another thread may already be resuming.
    suspension->needsMainThread = mustSwitch || MainThread::IsCurrent();
    // After true the coroutine may have gone on and destroyed this awaiter, so no member may be
    // read.
    if (state && suspension->Begin()) return true;
    if (state && MustUnwind(promise)) state->Abandon(nullptr);
    // Reached when there was nothing to wait for, or the wait was refused. Without a switch, false
    // resumes the coroutine at once.
    return mustSwitch && SuspendUntil(MainThread::Post, coroutine);
}

bool AwaiterBase::SuspendUntil(void (*post)(Job), std::coroutine_handle<> coroutine) {
    const auto suspension = Make<Suspension>(promise, coroutine, nullptr);
    // Listed before the job is posted; a job that ran earlier would find it unlisted and leave the
    // coroutine suspended.
    if (!suspension->Begin()) return false;
    post(Recycler::Callable([suspension] { suspension->Run(); }));
    return true;
}

std::exception_ptr AwaiterBase::TakeError() {
    // Thrown rather than returned, so that Try cannot turn it into an Outcome. It takes precedence
    // even over a result that is ready.
    if (MustUnwind(promise)) throw ScopeClosed();
    if (!state || state->Status() == TaskStatus::Succeeded) return nullptr;
    return state->ObserveErrors().front();
}

void AwaiterBase::ThrowIfFailed() {
    if (const std::exception_ptr error = TakeError()) std::rethrow_exception(error);
}

bool SwitchAwaiter::await_ready() const noexcept {
    // A canceled token skips the switch, and await_resume then throws on the current thread.
    return request.token.IsCancellationRequested() || (request.target == ThreadSwitch::Main && MainThread::IsCurrent());
}

bool SwitchAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    const bool toMain =
        request.target == ThreadSwitch::Main || (request.target == ThreadSwitch::Later && MainThread::IsCurrent());
    return SuspendUntil(toMain ? MainThread::Post : ThreadPool::Post, coroutine);
}

void SwitchAwaiter::await_resume() {
    ThrowIfFailed();
    // Tested again, as the token may have been canceled while the job was queued.
    request.token.ThrowIfCancellationRequested();
}

void CompletionSourceBase::RequireFirst(bool wasFirst) {
    if (!wasFirst) throw InvalidOperationException("The task has already been completed.");
}

namespace {

/// A task that ends according to how several others do.
template <class State>
class Join : public State {
public:
    void Watch(std::span<Task<>> watched) {
        tasks.assign(std::make_move_iterator(watched.begin()), std::make_move_iterator(watched.end()));
        for (size_t index = 0; index < tasks.size(); ++index) {
            // The watcher holds the join weakly, so a watched task does not keep it alive;
            // `running` does that until it ends. All watchers exist before the first is added,
            // because an early end makes StopWatching go through the whole list.
            watchers.push_back(Make<CallbackContinuation>(Recycler::Callable([weak = Weak(this), index] {
                if (const auto join = weak.Lock()) join->OnTaskEnded(index);
            })));
        }
        running = Ref(this);
        for (size_t index = 0; index < tasks.size(); ++index) {
            if (!tasks[index] || !tasks[index].State()->TryAddContinuation(watchers[index])) OnTaskEnded(index);
        }
        // If an early task ended the join, OnEnded has already run, and watchers added later in
        // the loop are still registered.
        if (this->Status() != TaskStatus::Running) StopWatching(&TaskState::RemoveContinuation);
    }

protected:
    virtual void OnTaskEnded(size_t index) = 0;

    void OnAbandoned() override {
        if (!this->TryClaim()) return;
        // Abandon instead of plain removal passes the news on: watched tasks left without
        // listeners are told as well.
        StopWatching(&TaskState::Abandon);
        this->Publish({CanceledError()});
    }

    void OnEnded() override {
        StopWatching(&TaskState::RemoveContinuation);
        running = nullptr;
    }

    std::vector<Task<>, Recycler::Allocator<Task<>>> tasks;

private:
    void StopWatching(void (TaskState::*leave)(const Continuation*)) {
        for (size_t index = 0; index < tasks.size(); ++index) {
            if (tasks[index]) (*tasks[index].State().*leave)(watchers[index].Get());
        }
    }

    std::vector<Ref<Continuation>, Recycler::Allocator<Ref<Continuation>>> watchers;
    /// Like any task, it runs on when dropped.
    Ref<Join> running;
};

class AllOf final : public Join<TaskState> {
    void OnTaskEnded(size_t) override {
        // Of three tasks, the first two to end return here and the third goes on, unless the join
        // was abandoned meanwhile.
        if (++endedCount < tasks.size() || !TryClaim()) return;
        std::vector<std::exception_ptr> failures;
        // Errors() is empty for canceled tasks, so one canceled and one failed give just the
        // failure. A cancellation is added only when nothing failed.
        for (const Task<>& task : tasks) std::ranges::copy(task.Errors(), std::back_inserter(failures));
        if (failures.empty() && std::ranges::any_of(tasks, &Task<>::IsCanceled)) failures.push_back(CanceledError());
        Publish(std::move(failures));
    }

    std::atomic<size_t> endedCount{0};
};

class AnyOf final : public Join<ValueState<int>> {
    // How the task ended is not looked at, so its failure is not marked as observed.
    void OnTaskEnded(size_t index) override { TrySucceed(static_cast<int>(index)); }
};

class TokenWait final : public PendingWait<> {
    // Cancellation counts as success here, which lets WithCancellation recognise it as index 1 of
    // WhenAny.
    void OnTokenCanceled() override { TryComplete(nullptr); }
};

}  // namespace
}  // namespace Detail

void TaskScope::Close() {
    // A resumed coroutine may drop the last reference to the scope.
    const Ref<TaskScope> held(this);
    // Set before the list is emptied, so that a wait begun meanwhile is refused rather than listed
    // and missed.
    closed = true;
    Detail::Suspension::InterruptScope(*this);
}

int SuspendedTaskCount() {
    return Detail::Suspension::CountAll();
}

int TaskScope::PendingWaitCount() const {
    return Detail::Suspension::CountIn(*this);
}

TaskStatus Task<>::Status() const {
    return state ? state->Status() : TaskStatus::Succeeded;
}

std::exception_ptr Task<>::Error() const {
    return IsFaulted() || IsCanceled() ? state->ObserveErrors().front() : nullptr;
}

std::vector<std::exception_ptr> Task<>::Errors() const {
    // A canceled task gives an empty list here, though Error() returns its cancellation.
    return IsFaulted() ? state->ObserveErrors() : std::vector<std::exception_ptr>();
}

void Task<>::Wait() const {
    Wait(TimeSpan(-1));
}

bool Task<>::Wait(TimeSpan timeout) const {
    // The jobs pumped meanwhile may replace the task this was called on.
    const Task<> held = *this;
    // False is returned for a timeout only; a failure or cancellation is thrown below.
    if (!held.IsCompleted() && !MainThread::BlockUntil([&] { return held.IsCompleted(); }, timeout)) return false;
    if (const std::exception_ptr error = held.Error()) std::rethrow_exception(error);
    return true;
}

void Task<>::Forget() const {
    if (!state) return;
    // A task that is freed before this runs has reported itself.
    const auto report = Recycler::Callable([weak = Weak(state)] {
        if (const auto ended = weak.Lock()) Detail::ReportUnobserved(ended->ObserveErrors());
    });
    // The add is refused if the task ends just after the check, and the report is then made here.
    if (IsCompleted() || !state->TryAddContinuation(Make<Detail::CallbackContinuation>(report))) report();
}

void Task<>::OnCompleted(std::function<void()> callback) const {
    const auto continuation = Make<Detail::CallbackContinuation>(std::move(callback));
    continuation->needsMainThread = MainThread::IsCurrent();
    // With no task, or one that has ended, the callback runs inside this call on the caller's
    // thread.
    if (!state || !state->TryAddContinuation(continuation)) continuation->Run();
}

Task<> CompletedTask() {
    const TaskCompletionSource<> source;
    source.SetResult();
    return source.GetTask();
}

Task<> Detail::WhenAllOf(std::span<Task<>> tasks) {
    // With nothing to watch, OnTaskEnded would never be called and the join would never end.
    // WhenAnyOf has no index to give and throws instead.
    if (tasks.empty()) return CompletedTask();
    const auto join = Make<AllOf>();
    join->Watch(tasks);
    return Task<>(join);
}

Task<int> Detail::WhenAnyOf(std::span<Task<>> tasks) {
    if (tasks.empty()) throw ArgumentException("At least one task is needed.", "tasks");
    const auto join = Make<AnyOf>();
    join->Watch(tasks);
    return Task<int>(join);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    return Detail::WhenAllOf(tasks);
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
    return Detail::WhenAnyOf(tasks);
}

Task<> WhenCanceled(CancellationToken token) {
    const auto wait = Make<Detail::TokenWait>();
    wait->CancelWith(token);
    return Task<>(wait);
}

}  // namespace Quorvel
