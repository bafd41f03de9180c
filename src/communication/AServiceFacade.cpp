/*
 * Sends a feature's requests through the hub and turns every missing answer into an error result.
 * Send first checks the duplicate filter, if it applies to the call, then hands over to
 * SendWithRetry. A refused or exhausted call gets a fresh object of its own response type, so the
 * typed wrapper can cast it like a real answer.
 */
#include "communication/AServiceFacade.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "runtime/Waits.h"

namespace Quorvel {

AServiceFacade::AServiceFacade(DuplicateFilterSettings filterSettings, RetrySendingSettings retrySettings)
    : communicationHub(CommonLocator::Get<ICommunicationHub>()),
      time(CommonLocator::Get<ITime>()),
      filterSettings(filterSettings),
      retrySettings(retrySettings) {}

Task<Ref<Result>> AServiceFacade::Send(Call call, Ref<Object> request, SendOptions options) {
    const bool isFiltered = filterSettings.ForceEnable || options.FilterDuplicates;
    // The short circuit matters: a call that is not filtered is never remembered, so it cannot
    // make a later one a duplicate.
    if (isFiltered && IsDuplicate(call)) co_return GetDuplicateMessageResponse(call);

    const Ref<Result> response = co_await SendWithRetry(call, request, options.Format);
    co_return response ? response : GetRetryFailedResponse(call);
}

Task<Ref<Result>> AServiceFacade::SendWithRetry(Call call, Ref<Object> request, CommunicationMessageFormat format) {
    const TimeSpan delay = retrySettings.RetryDelay.value_or(TimeSpan::Zero);
    for (int32_t attempt = 0; attempt < std::max(1, retrySettings.RetryAttempts); ++attempt) {
        const Ref<Result> response =
            co_await communicationHub->SendMessage(call.ServiceId, call.ActionId, request, format, call.ResponseType);
        // Only a null counts as failure. A result that carries an error is an answer and goes back
        // at once.
        if (response) co_return response;

        // The wait follows the last attempt too: with the defaults, three failures take 6 seconds
        // of delay before null is returned.
        if (delay > TimeSpan::Zero) co_await TimerDelay(delay);
        GetLogger().Warning("Retrying failed/cancelled message request {RetryAttempts}", attempt);
    }
    co_return nullptr;
}

bool AServiceFacade::IsDuplicate(Call call) {
    const auto period = static_cast<int64_t>(filterSettings.FilterPeriod.value_or(TimeSpan::Zero).TotalMilliseconds());
    // Periods are fixed windows, not time since the last call: at 2000 ms, calls at 2000 and 3999
    // share number 1, while one at 4000 gets number 2 and passes. A zero period uses 0 for all
    // calls, which also avoids dividing by zero.
    const std::pair key(call, period == 0 ? 0 : time->UnixTimestamp().Milliseconds() / period);

    const bool found = std::ranges::find(filterHashCache, key) != filterHashCache.end();
    // Added after the search, or the call would find itself. Duplicates take up room as well, and
    // so push out older entries.
    filterHashCache.push_back(key);
    if (std::ssize(filterHashCache) > filterSettings.HashCacheCapacity) filterHashCache.pop_front();
    return found;
}

Ref<Result> AServiceFacade::GetDuplicateMessageResponse(Call call) const {
    GetLogger().Warning("Detected duplicate request for service:action {0}.{1}", call.ServiceId, call.ActionId);
    return GetGenericErrorResponse(call, std::string(DuplicateRequestError));
}

Ref<Result> AServiceFacade::GetRetryFailedResponse(Call call) const {
    GetLogger().Warning("All retries failed for service:action {0}.{1}", call.ServiceId, call.ActionId);
    return GetGenericErrorResponse(call, "Retry failed");
}

Ref<Result> AServiceFacade::GetGenericErrorResponse(Call call, const std::string& errorMessage) {
    try {
        const auto result = Cast<Result>(call.ResponseType->Create());
        result->Error = errorMessage;
        return result;
    } catch (const Exception& error) {
        error.Data.Set("serviceCall", Format("{0}.{1}", call.ServiceId, call.ActionId));
        error.Data.Set("errorMessage", errorMessage);
        // Rethrows the same exception, so the details just attached travel with it.
        throw;
    }
}

}  // namespace Quorvel
