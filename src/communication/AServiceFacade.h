// Base of the classes through which a feature's client calls its server service. A call always gives a result: one that
// got no answer is retried, and then fails with "Retry failed". For the main thread.
#pragma once

#include <deque>
#include <optional>

#include "communication/ICommunicationHub.h"
#include "communication/ServiceAction.h"
#include "communication/logging/Logger.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

/// Two calls of one action within one period, counted from the epoch, are duplicates whatever they carry.
struct DuplicateFilterSettings {
    /// Filters every call, not only those that ask for it.
    bool ForceEnable = false;
    /// How many recent calls are remembered.
    int32_t HashCacheCapacity = 10;
    /// With none, a call is a duplicate for as long as the first is remembered.
    std::optional<TimeSpan> FilterPeriod = TimeSpan::FromSeconds(2);
};

struct RetrySendingSettings {
    /// In all; at least one is made.
    int32_t RetryAttempts = 3;
    /// Follows each failed attempt.
    std::optional<TimeSpan> RetryDelay = TimeSpan::FromSeconds(2);
};

struct SendOptions {
    CommunicationMessageFormat Format = CommunicationMessageFormat::Json;
    bool FilterDuplicates = false;
};

class AServiceFacade : public virtual Object {
public:
    /// The hub and the clock must be in the common locator.
    /// The answer to a request sent again within the duplicate filter's period; it is warned of, and nothing was sent.
    static constexpr std::string_view DuplicateRequestError = "General/Communication/TooManyRequests";

    explicit AServiceFacade(DuplicateFilterSettings filterSettings = {}, RetrySendingSettings retrySettings = {});

    template <std::derived_from<Object> TRequest, class TResponse>
    Task<Ref<TResponse>> SendMessageAsync(ServiceAction<TRequest, TResponse> action,
                                          std::type_identity_t<Ref<TRequest>> request, SendOptions options = {}) {
        TypeOf<TRequest>();  // So that it can be written as a plain object.
        return Typed<TResponse>(Send({action.ServiceId, action.ActionId, &TypeOf<TResponse>()}, request, options));
    }

    template <class TResponse>
    Task<Ref<TResponse>> SendMessageAsync(ServiceAction<void, TResponse> action, SendOptions options = {}) {
        return Typed<TResponse>(Send({action.ServiceId, action.ActionId, &TypeOf<TResponse>()}, nullptr, options));
    }

    /// `method` takes a Ref to the class of context data that it wants to hear of, whoever's call brought it.
    template <class Owner, class Method>
    void RegisterContextDataAction(Owner* owner, Method method) {
        communicationHub->RegisterContextDataAction(owner, method);
    }

private:
    struct Call {
        uint8_t ServiceId;
        uint8_t ActionId;
        const TypeInfo* ResponseType;

        bool operator==(const Call&) const = default;
    };

    template <class TResponse>
    static Task<Ref<TResponse>> Typed(Task<Ref<Result>> response) {
        co_return Cast<TResponse>(co_await response);
    }

    Task<Ref<Result>> Send(Call call, Ref<Object> request, SendOptions options);
    Task<Ref<Result>> SendWithRetry(Call call, Ref<Object> request, CommunicationMessageFormat format);
    /// Remembers the call either way.
    bool IsDuplicate(Call call);
    Ref<Result> GetDuplicateMessageResponse(Call call) const;
    Ref<Result> GetRetryFailedResponse(Call call) const;
    static Ref<Result> GetGenericErrorResponse(Call call, const std::string& errorMessage);
    Logger GetLogger() const { return LogManager::GetLogger(TypeOf(*this).Name()); }

    const Ref<ICommunicationHub> communicationHub;
    const Ref<ITime> time;
    const DuplicateFilterSettings filterSettings;
    const RetrySendingSettings retrySettings;
    /// Recent calls, each with the number of its period.
    std::deque<std::pair<Call, int64_t>> filterHashCache;
};

}  // namespace Quorvel
