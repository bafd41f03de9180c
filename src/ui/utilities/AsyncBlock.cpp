/*
 * Runs actions one at a time over state held by shared pointer: Run and ProcessQueue each take
 * their own copy, so the flag or queue outlives its owner until the running action ends.
 */
#include "ui/utilities/AsyncBlock.h"

#include "runtime/Diagnostics.h"
#include "runtime/Guards.h"

namespace Quorvel {

namespace {

Task<> RunLogged(std::function<Task<>()> action) {
    try {
        co_await action();
    } catch (const std::exception&) {
        Diagnostics::ReportException(std::current_exception());
    }
}

}  // namespace

Task<> AsyncBlock::Run(std::shared_ptr<bool> blocked, std::function<Task<>()> action) {
    // A refused call returns before the release below exists, so it cannot clear the flag of the
    // running action.
    if (std::exchange(*blocked, true)) co_return;
    const Finally release([&] { *blocked = false; });
    co_await RunLogged(std::move(action));
}

void TaskQueue::Enqueue(std::function<Task<>()> job) {
    state->tasks.push_back(std::move(job));
    if (!state->isRunning) ProcessQueue(state);
}

Task<> TaskQueue::ProcessQueue(std::shared_ptr<State> state) {
    state->isRunning = true;
    const Finally stop([&] { state->isRunning = false; });
    while (!state->tasks.empty()) {
        // Taken out before the wait, because the owner's destructor may clear the deque while the
        // job runs.
        auto job = std::move(state->tasks.front());
        state->tasks.pop_front();
        co_await RunLogged(std::move(job));
    }
}

}  // namespace Quorvel
