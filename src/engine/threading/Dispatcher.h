// The one way from any thread to the engine's main thread. Every dispatcher is pumped once a frame by the
// RuntimeDispatcher behaviour; a pass runs what was queued before it began, all actions first, then all functions.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/behaviour/SingletonMono.h"
#include "framework/threading/Dispatcher.h"
#include "runtime/DateTime.h"

namespace Quorvel {

class Serializer;

class Dispatcher final : public IDispatcher {
public:
    /// Must run on the main thread: the first one creates the pump and so fixes which thread that is.
    Dispatcher();
    /// Leaves the pump; what is still queued is never run.
    ~Dispatcher() override;

    bool IsMainThread() const override;
    /// Always queues, also on the main thread. A null action is logged and dropped.
    void MainThreadEnqueue(std::function<void()> action) override;
    /// On another thread waits at most 2000 ms and then returns without an error; the action still runs later.
    void MainThreadExecute(std::function<void()> action) override;
    void MainThreadExecuteUnbounded(std::function<void()> action) override;
    /// Not offered by this dispatcher: always throws the not-implemented error.
    void MainThreadExecuteAsync(const AsyncActionDelegate& action);

    /// One executed item.
    struct Activity {
        /// "name", then "duration"; the start is not written.
        void OnSerialize(Serializer& serializer);

        std::string name;
        TimeSpan duration;
        DateTime started;
    };
    /// A JSON array of records with "name" and "duration".
    static std::string ToJson(const std::vector<Activity>& activities);

    /// The record of the last ten executed items.
    class ActivityLogger {
    public:
        static constexpr size_t THRESHOLD = 10;

        /// Records an item that started then and has just ended, in place of the oldest beyond ten.
        void Enqueue(std::string_view name, DateTime started);
        /// Oldest first.
        std::vector<Activity> GetLast() const;

    private:
        mutable std::mutex mutex;
        /// A ring whose records keep their names' room, as an item runs every frame.
        std::array<Activity, THRESHOLD> ring;
        size_t count = 0;
        size_t next = 0;
    };

    /// The last ten executed items, oldest first.
    std::vector<Activity> LastActivities() const { return logger.GetLast(); }

    /// The per-frame pass. Only the pump calls it.
    void Dispatch();

    static constexpr int BlockingTimeoutMs = 2000;

private:
    struct DispatchAction;

    void Queue(std::vector<std::shared_ptr<DispatchAction>>& queue, std::shared_ptr<DispatchAction> item);
    void RunNow(const std::function<void()>& work);
    void Run(DispatchAction& item, bool isFunction);

    std::mutex syncRoot;
    std::vector<std::shared_ptr<DispatchAction>> qAction;
    std::vector<std::shared_ptr<DispatchAction>> qFunc;
    std::deque<std::shared_ptr<DispatchAction>> qActionLocal;
    std::deque<std::shared_ptr<DispatchAction>> qFuncLocal;
    ActivityLogger logger;
};

/// Pumps every dispatcher once a frame and knows the main thread: the thread that created it.
class RuntimeDispatcher final : public SingletonMono<RuntimeDispatcher> {
public:
    static bool IsMainThread();

    void Add(Dispatcher* dispatcher);
    void Remove(Dispatcher* dispatcher);

protected:
    void SingletonMonoInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::vector<Dispatcher*> dispatchers;
    /// Room for the copy that a pass walks, kept between frames.
    std::vector<Dispatcher*> passing;
};

/// A dispatcher over the main thread's own task queue, with no per-frame pass or activity record. Nothing creates it
/// by default; a program that wants it calls CaptureContext once on the main thread.
class DispatcherOptimised final : public IDispatcher {
public:
    /// Throws "Dispatcher was already initialized!" the second time.
    static void CaptureContext();
    static bool IsTargetThread();

    bool IsMainThread() const override { return IsTargetThread(); }
    /// Runs at once on the main thread, its error reaching the caller; elsewhere queues it there.
    void Equeue(std::function<void()> action);
    void MainThreadEnqueue(std::function<void()> action) override { Equeue(std::move(action)); }
    /// Waits with no time limit.
    void MainThreadExecuteUnbounded(std::function<void()> action) override;
    void MainThreadExecute(std::function<void()> action) override { MainThreadExecuteUnbounded(std::move(action)); }
    /// Runs at once on the main thread; elsewhere the task ends when the action has run there.
    Task<> Execute(std::function<void()> action);
    /// Waits at most 5 s for the result, then throws the timeout error.
    template <class Function>
    auto MainThreadExecuteFunction(Function function) {
        std::optional<decltype(function())> result;
        ExecuteBounded([&] { result.emplace(function()); });
        return *std::move(result);
    }
    /// Ends when the delegate returns, not when it calls back.
    Task<> MainThreadExecuteAsync(const AsyncActionDelegate& action);

private:
    static void CheckInit();
    void ExecuteBounded(const std::function<void()>& work);
};

}  // namespace Quorvel
