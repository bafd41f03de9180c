/*
 * Moves work onto the main thread by two separate ways. A Dispatcher queues items under a lock;
 * RuntimeDispatcher's frame update has each registered dispatcher take its queues and run them,
 * actions before functions, and wake any waiting caller. SingletonMonoInit must have run on the
 * main thread, as it records the id that decides between running at once and queuing.
 * DispatcherOptimised keeps its own thread id, captured once by CaptureContext, and goes through
 * the scheduler; it refuses work until then.
 */
#include "engine/threading/Dispatcher.h"

#include <algorithm>
#include <condition_variable>
#include <utility>

#include "framework/core/ExceptionExtensions.h"
#include "framework/logging/Log.h"
#include "framework/serialization/JsonSerializer.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"

namespace Quorvel {
namespace {

constexpr size_t InitialCapacity = 32;
constexpr LogSite DispatcherSite(const char* member) {
    return {member, "Runtime/Threading/Dispatcher"};
}

// A default id means that no thread has been recorded yet, and IsMainThread then answers false
// everywhere.
std::atomic<std::thread::id> mainThread{};

/// The cause that a waiting caller receives: the inner error when there is one.
std::exception_ptr Unwrapped(const std::exception_ptr& error) {
    // An exception_ptr can only be examined by rethrowing it. One level is unwrapped, so an inner
    // error's own inner error stays inside it.
    try {
        std::rethrow_exception(error);
    } catch (const Exception& known) {
        if (known.InnerException) return known.InnerException;
    } catch (...) {
    }
    return error;
}

}  // namespace

// One piece of queued work. It is shared by the queue and a waiting caller, so a caller whose time
// runs out can leave while the item stays valid for the pass that runs it.
struct Dispatcher::DispatchAction {
    std::function<void()> Handler;
    bool IsWaited = false;
    /// Of the thread that queued it; turned into text only when the work fails.
    ExceptionExtensions::CallStack Stack;
    // Written before Set and read only after a successful WaitFor; the mutex taken by both makes
    // the value visible to the caller.
    std::exception_ptr Ex;

    std::mutex Mutex;
    std::condition_variable Done;
    bool IsDone = false;

    void Set() {
        // Changing the flag under the lock prevents a waiter from testing it, missing the signal
        // and then sleeping.
        const std::lock_guard lock(Mutex);
        IsDone = true;
        Done.notify_all();
    }
    /// False when the time ran out; a negative timeout waits for ever.
    bool WaitFor(int milliseconds) {
        std::unique_lock lock(Mutex);
        if (milliseconds < 0) {
            // The predicate covers both a spurious wake-up and work that finished before the wait
            // began.
            Done.wait(lock, [this] { return IsDone; });
            return true;
        }
        return Done.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return IsDone; });
    }
};

Dispatcher::Dispatcher() {
    qAction.reserve(InitialCapacity);
    qFunc.reserve(InitialCapacity);
    if (const auto pump = RuntimeDispatcher::Instance()) pump->Add(this);
}

Dispatcher::~Dispatcher() {
    if (RuntimeDispatcher::IsInstanced()) RuntimeDispatcher::Instance()->Remove(this);
}

bool Dispatcher::IsMainThread() const {
    return RuntimeDispatcher::IsMainThread();
}

void Dispatcher::Queue(std::vector<std::shared_ptr<DispatchAction>>& queue, std::shared_ptr<DispatchAction> item) {
    // Captured on the calling thread, and before the lock so that other callers are not held up.
    item->Stack = ExceptionExtensions::CaptureStack(2);
    const std::lock_guard lock(syncRoot);
    queue.push_back(std::move(item));
}

// Queues even on the main thread, so the action does not run within this call. Its failure is
// logged by Run and does not reach the caller.
void Dispatcher::MainThreadEnqueue(std::function<void()> action) {
    if (!action) {
        return Log::Error("Dispatcher.MainThreadEnqueue", "MainThreadEnqueue with null action", {},
                          DispatcherSite("MainThreadEnqueue"));
    }
    auto item = std::make_shared<DispatchAction>();
    item->Handler = std::move(action);
    Queue(qAction, std::move(item));
}

void Dispatcher::RunNow(const std::function<void()>& work) {
    const DateTime started = DateTime::UtcNow();
    try {
        work();
    } catch (...) {
        Log::Error(std::current_exception(), {}, {}, {}, DispatcherSite("MainThreadExecute"));
        logger.Enqueue("MainThreadExecute", started);
        throw;
    }
    logger.Enqueue("MainThreadExecute", started);
}

void Dispatcher::MainThreadExecute(std::function<void()> action) {
    if (!action) {
        return Log::Error("Dispatcher.MainThreadExecute", "MainThreadExecute with null action", {},
                          DispatcherSite("MainThreadExecute"));
    }
    // On the main thread waiting would block the very thread that drains the queue, so the work
    // runs directly.
    if (IsMainThread()) return RunNow(action);

    Log::DebugConditional("MainThread", "Dispatcher.MainThreadExecute", "Executing action on main thread..", {},
                          DispatcherSite("MainThreadExecute"));
    auto item = std::make_shared<DispatchAction>();
    item->Handler = std::move(action);
    item->IsWaited = true;
    Queue(qAction, item);
    // After a timeout the item stays queued and can still run later, so whatever the action
    // captures must outlive this call.
    if (!item->WaitFor(BlockingTimeoutMs)) {
        Log::WarningConditional("MainThread", "Dispatcher.MainThreadExecute\n" + ToJson(LastActivities()),
                                "Timeout 2000ms!", {}, DispatcherSite("MainThreadExecute"));
        return;
    }
    if (item->Ex) std::rethrow_exception(Unwrapped(item->Ex));
}

// Waits without limit, so another thread must not call this while holding something the main
// thread needs to reach its next pass.
void Dispatcher::MainThreadExecuteUnbounded(std::function<void()> function) {
    if (IsMainThread()) return RunNow(function);
    auto item = std::make_shared<DispatchAction>();
    item->Handler = std::move(function);
    item->IsWaited = true;
    Queue(qFunc, item);
    item->WaitFor(-1);
    if (item->Ex) std::rethrow_exception(Unwrapped(item->Ex));
}

void Dispatcher::MainThreadExecuteAsync(const AsyncActionDelegate&) {
    throw NotImplementedException();
}

void Dispatcher::Run(DispatchAction& item, bool isFunction) {
    const DateTime started = DateTime::UtcNow();
    // Whatever the work throws, error or not, must not end the pass or leave a waiting caller blocked.
    try {
        item.Handler();
    } catch (...) {
        item.Ex = std::current_exception();
        // A waited action or a function hands its error to the caller through Ex, so only
        // unattended actions log it here; the queuing thread's stack is logged for either kind.
        if (!isFunction && !item.IsWaited) Log::Error(item.Ex, {}, {}, {}, DispatcherSite("Dispatch"));
        if (item.Stack.Count > 0) {
            Log::Error(ExceptionExtensions::DescribeStack(item.Stack), {}, {}, DispatcherSite("Dispatch"));
        }
    }
    // Reached after success and failure alike; Ex has to be set by now, because the caller may
    // read it at once.
    item.Set();
    logger.Enqueue(isFunction ? "MainThreadExecute" : "MainThreadEnqueue", started);
}

void Dispatcher::Dispatch() {
    try {
        qActionLocal.clear();
        qFuncLocal.clear();
        {
            // The lock covers only the transfer. Work therefore runs unlocked and may queue more:
            // if A1 queues A3 while A1, A2 and F1 are being run, A3 waits for the next pass.
            const std::lock_guard lock(syncRoot);
            qActionLocal.insert(qActionLocal.end(), qAction.begin(), qAction.end());
            qAction.clear();
            qFuncLocal.insert(qFuncLocal.end(), qFunc.begin(), qFunc.end());
            qFunc.clear();
        }
        while (!qActionLocal.empty()) {
            // Holding the pointer here keeps the item alive while it runs, even if its caller has
            // stopped waiting.
            const auto item = std::move(qActionLocal.front());
            qActionLocal.pop_front();
            Run(*item, false);
        }
        while (!qFuncLocal.empty()) {
            const auto item = std::move(qFuncLocal.front());
            qFuncLocal.pop_front();
            Run(*item, true);
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, DispatcherSite("Dispatch"));
    }
}

void Dispatcher::ActivityLogger::Enqueue(std::string_view name, DateTime started) {
    // Taken before the lock, so waiting for the mutex does not count towards the duration.
    const DateTime ended = DateTime::UtcNow();
    const std::lock_guard lock(mutex);
    Activity& slot = ring[next];
    slot.name.assign(name);
    slot.started = started;
    slot.duration = ended - started;
    // Once the ring is full, the next entry overwrites the oldest, while count stays at THRESHOLD.
    next = (next + 1) % THRESHOLD;
    count = std::min(count + 1, THRESHOLD);
}

std::vector<Dispatcher::Activity> Dispatcher::ActivityLogger::GetLast() const {
    const std::lock_guard lock(mutex);
    std::vector<Activity> last;
    last.reserve(count);
    // Adding THRESHOLD first avoids an unsigned wrap below zero. If it were 5, next 2 with count 5
    // would start at slot 2, and next 2 with count 2 at slot 0.
    const size_t oldest = (next + THRESHOLD - count) % THRESHOLD;
    for (size_t index = 0; index < count; ++index) last.push_back(ring[(oldest + index) % THRESHOLD]);
    return last;
}

// The start time is left out of the JSON.
void Dispatcher::Activity::OnSerialize(Serializer& serializer) {
    serializer.String("name", name);
    serializer.TimeSpan("duration", duration);
}

std::string Dispatcher::ToJson(const std::vector<Activity>& list) {
    return SerializerExtensions::ToJson(list);
}

bool RuntimeDispatcher::IsMainThread() {
    const std::thread::id recorded = mainThread.load();
    return recorded != std::thread::id{} && recorded == std::this_thread::get_id();
}

void RuntimeDispatcher::SingletonMonoInit() {
    mainThread = std::this_thread::get_id();
    // Dispatchers added before this point are dropped and no longer pumped.
    dispatchers.clear();
}

void RuntimeDispatcher::Add(Dispatcher* dispatcher) {
    // A dispatcher listed twice would be run twice per frame.
    if (std::ranges::find(dispatchers, dispatcher) == dispatchers.end()) dispatchers.push_back(dispatcher);
}

void RuntimeDispatcher::Remove(Dispatcher* dispatcher) {
    std::erase(dispatchers, dispatcher);
}

void RuntimeDispatcher::OnUpdate() {
    // On a copy, whose room is kept for the next frame; a pass started from within a pass makes its own.
    std::vector<Dispatcher*> pass = std::exchange(passing, {});
    // The copy fixes the round: a dispatcher added during it first runs on the next update.
    pass.assign(dispatchers.begin(), dispatchers.end());
    for (Dispatcher* dispatcher : pass) {
        // A pass may release another dispatcher, which then leaves the pump.
        if (std::ranges::find(dispatchers, dispatcher) != dispatchers.end()) dispatcher->Dispatch();
    }
    passing = std::move(pass);
}

void RuntimeDispatcher::OnDestroy() {
    dispatchers.clear();
}

namespace {

std::atomic<bool> optimisedInitialized = false;
std::atomic<std::thread::id> optimisedThread{};
constexpr LogSite OptimisedSite(const char* member) {
    return {member, "Runtime/Threading/DispatcherOptimised"};
}

/// Runs the work and logs its failure, which it passes on.
void Wrap(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, OptimisedSite("Wrap"));
        throw;
    }
}

}  // namespace

void DispatcherOptimised::CaptureContext() {
    // The exchange lets exactly one call through, even when two threads arrive together.
    if (optimisedInitialized.exchange(true)) throw InvalidOperationException("Dispatcher was already initialized!");
    optimisedThread = std::this_thread::get_id();
}

void DispatcherOptimised::CheckInit() {
    if (!optimisedInitialized) {
        throw InvalidOperationException("Method is called before DispatcherOptimised is initialized!");
    }
}

bool DispatcherOptimised::IsTargetThread() {
    return optimisedInitialized && optimisedThread.load() == std::this_thread::get_id();
}

// On the target thread the action runs without Wrap, so its error is not logged here; after a
// switch, Wrap logs it before passing it on.
Task<> DispatcherOptimised::Execute(std::function<void()> action) {
    CheckInit();
    if (IsTargetThread()) {
        action();
        co_return;
    }
    co_await SwitchToMainThread();
    Wrap(action);
}

void DispatcherOptimised::Equeue(std::function<void()> action) {
    CheckInit();
    if (IsTargetThread()) return action();
    // The action is moved into the closure because the call returns before it runs. Wrap has
    // logged a standard exception by then, and the empty handler keeps it from reaching the
    // scheduler.
    MainThread::Post([action = std::move(action)] {
        try {
            Wrap(action);
        } catch (...) {
        }
    });
}

void DispatcherOptimised::MainThreadExecuteUnbounded(std::function<void()> action) {
    CheckInit();
    if (IsTargetThread()) return action();
    Execute(std::move(action)).Result();
}

void DispatcherOptimised::ExecuteBounded(const std::function<void()>& work) {
    CheckInit();
    if (IsTargetThread()) return work();
    auto task = Execute(work);
    // A timeout does not cancel the work, so anything the work refers to must remain valid beyond
    // this call.
    if (!MainThread::BlockUntil([&] { return task.IsCompleted(); }, TimeSpan::FromSeconds(5))) {
        throw TimeoutException("MainThreadExecute failed due to exceeded timeout to prevent deadlock!");
    }
    // The task is complete here, so this does not wait; it passes on the work's error.
    task.Result();
}

Task<> DispatcherOptimised::MainThreadExecuteAsync(const AsyncActionDelegate& action) {
    // The delegate is copied, since the task may outlive the reference. It receives an empty
    // callback, and the task completes when the delegate returns, not when that callback is
    // called.
    return Execute([action] { action([] {}); });
}

}  // namespace Quorvel
