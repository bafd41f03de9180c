// Keeps actions that take time from overlapping: a guard drops the second, a queue makes it wait. Both log a failure
// and go on, and either may be destroyed while its action runs. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include "runtime/Task.h"

namespace Quorvel {

///     guard.Guard([this] { return Claim(); });
class AsyncBlock {
public:
    /// Does nothing while another action runs. The task never fails.
    Task<> Guard(std::function<Task<>()> action) { return Run(blocked, std::move(action)); }

    bool IsBlocked() const { return *blocked; }
    void SetBlocked(bool value) { *blocked = value; }

private:
    static Task<> Run(std::shared_ptr<bool> blocked, std::function<Task<>()> action);

    std::shared_ptr<bool> blocked = std::make_shared<bool>(false);
};

class TaskQueue {
public:
    TaskQueue() = default;
    TaskQueue(const TaskQueue&) = delete;
    /// Jobs that have not begun go with their owner.
    ~TaskQueue() { state->tasks.clear(); }

    void Enqueue(std::function<Task<>()> job);

private:
    struct State {
        std::deque<std::function<Task<>()>> tasks;
        bool isRunning = false;
    };

    static Task<> ProcessQueue(std::shared_ptr<State> state);

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Quorvel
