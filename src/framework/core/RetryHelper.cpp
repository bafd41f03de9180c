/*
 * Logs failures of asynchronous work under the caller's site: a failed attempt is then followed by
 * a delay, while a forgotten action's error ends here.
 */
#include "framework/core/RetryHelper.h"

#include "framework/core/ExceptionExtensions.h"
#include "runtime/DateTime.h"
#include "runtime/Waits.h"

namespace Quorvel::RetryHelper {

Task<> PauseAfterFailure(std::exception_ptr error, int attempt, LogSite site) {
    Log::Error(ExceptionExtensions::Include(error, "InfraTry", ToText(attempt)), {}, {}, {}, site);
    return TimerDelay(TimeSpan::FromSeconds(2));
}

Task<> RunAndForget(Task<> action, LogSite site) {
    const auto outcome = co_await Try(std::move(action));
    if (!outcome) Log::Error(outcome.Error, {}, {}, {}, site);
}

Task<> RunAndForget(std::function<Task<>()> action, LogSite site) {
    // std::ref points at this coroutine's own parameter, which stays alive until the co_await
    // ends.
    co_await RunAndForget(Attempt(std::ref(action)), site);
}

}  // namespace Quorvel::RetryHelper
