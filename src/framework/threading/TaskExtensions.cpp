/*
 * Waits for tasks with a time limit or by polling, or watches them without waiting. WithTimeout
 * builds on EndsWithin, which races the task against a timer. None of these cancels the task
 * itself: after a timeout it keeps running.
 */
#include "framework/threading/TaskExtensions.h"

#include "framework/core/TimeExtensions.h"
#include "framework/logging/Log.h"
#include "runtime/Guards.h"
#include "runtime/Waits.h"

namespace Quorvel::TaskExtensions {

std::string TimedOutMessage(TimeSpan timeout) {
    return "The operation timed out after " + TimeSpanExtensions::ToAlignedString(timeout);
}

Task<bool> EndsWithin(Task<> task, TimeSpan timeout, CancellationToken token) {
    if (task.IsCompleted()) co_return true;
    const auto limit = CancellationTokenSource::Linked({token});
    // When a 10 ms task beats a 5 s limit, this ends the timer at once; the linked source leaves
    // the caller's token untouched.
    const Finally stopDelay([&] { limit.Cancel(); });
    co_return co_await WhenAny(task, TimerDelayMs(TimeSpanExtensions::ToMillisecondsSafe(timeout), limit.Token())) == 0;
}

Task<bool> WithTimeout(Task<> task, TimeSpan timeout, CancellationToken token) {
    if (token.IsCancellationRequested() || !co_await EndsWithin(task, timeout, token)) co_return false;
    // The task has already ended, so this only rethrows its failure.
    co_await task;
    co_return !token.IsCancellationRequested();
}

Task<> SpinWait(Task<> task, TimeSpan wakeInterval, std::function<bool()> isCancelledProvider) {
    // With no interval the loop would never let the task run.
    while (wakeInterval > TimeSpan::Zero && !isCancelledProvider() && !task.IsCompleted()) {
        // Completion is seen only between sleeps: at 100 ms intervals, a task that ends at 130 ms
        // is noticed at 200 ms.
        co_await TimerDelay(wakeInterval);
    }
    co_await task;
}

Task<> SpinWait(Task<> task, TimeSpan wakeInterval, CancellationToken ct) {
    return SpinWait(std::move(task), wakeInterval, [ct] { return ct.IsCancellationRequested(); });
}

void ForgetSafe(Task<> task, std::function<void(std::exception_ptr)> exceptionHandler) {
    task.OnCompleted([task, exceptionHandler = std::move(exceptionHandler)] {
        std::exception_ptr error = task.Error();
        if (error && exceptionHandler) {
            try {
                // Cleared before the call, so a handler that returns leaves nothing to log, and
                // one that throws has its own exception logged instead.
                exceptionHandler(std::exchange(error, nullptr));
            } catch (const std::exception&) {
                error = std::current_exception();
            }
        }
        if (error && !IsCancellation(error)) Log::Error(error, {}, {}, {}, LogSite::Current("ForgetSafe"));
    });
}

}  // namespace Quorvel::TaskExtensions
