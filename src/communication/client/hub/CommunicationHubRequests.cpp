/*
 * Takes a request from its sender to its result and watches how long it waits. SendMessage gives
 * it an id, puts it into a table and hands it to a send loop that waits for a connection and
 * retries; the answer is then matched by id and wakes the sender, which decodes it and runs the
 * message processors. The table is shared with the connection code, which cancels entries when a
 * connection is lost or stopped, and a missing entry tells the send loop to give up. The request
 * checker runs once per connection, asks for a restart when the hub is closed and announces slow
 * phases and recoveries.
 */
#include <algorithm>

#include "communication/client/hub/CommunicationHub.h"
#include "communication/client/websocket/SimpleRequests.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Waits.h"

namespace Quorvel {
namespace {

/// Added to the checker's period after it has asked for a restart.
constexpr int RestartPauseMs = 1600;

// The name comes from the request and the size and format from the frame, so an answer is logged
// under the request it belongs to.
void LogFrame(const Logger& logger, std::string_view label, const BinaryRequest& request, const ABinaryModel& frame) {
    logger.Trace("{Label} {Request} {Size} {Flags}", label, request.ToShortString(),
                 CommunicationHelperExtensions::FormatByteLength(frame.Message.size()), frame.Format);
}

/// Empty when the frame has none, or none that can be read.
std::string ErrorTextOf(const BinaryResponse& response) {
    if (response.Message.empty()) return {};
    try {
        return SerializationTools::GetMessage<ErrorModel::ErrorMessage>(response)->Msg;
    } catch (const std::exception&) {
        return {};
    }
}

// The type must derive from Result. The server's text is preferred, and the response code stands
// in when there is none, so that the caller can tell the failure by HasError.
Ref<Result> FailedResult(const BinaryResponse& response, const TypeInfo& type) {
    const auto result = Cast<Result>(type.Create());
    result->Error = ErrorTextOf(response);
    if (!result->HasError()) result->Error = ToText(response.ResponseCode);
    return result;
}

}  // namespace

// A null result means the request was turned away or given up; an error from the server comes back
// as a result with its Error set. The response type must not be null, as it is dereferenced once
// an answer arrives.
Task<Ref<Result>> CommunicationHub::SendMessage(uint8_t serviceId, uint8_t actionId, Ref<Object> requestModel,
                                                CommunicationMessageFormat format, const TypeInfo* responseType) {
    // The id counter and the table have no lock of their own, so they are touched from one thread.
    co_await SwitchToMainThread();
    const CancellationToken token = requestCancellationSource.Token();
    if (token.IsCancellationRequested()) {
        logger.Error("Did you forget to call `StartCommunication` before attempting to send messages?");
        co_return nullptr;
    }

    // Counted up before use, so the first id is 1. That leaves 0 for messages the server sends
    // unasked, which ConsumeResponse passes to the message handler.
    const auto request = BinaryRequest::New(++currentRequestId, serviceId, actionId, format);
    request->AnswerType = responseType;
    SerializationTools::TrySetMessage(*request, requestModel);
    LogFrame(logger, "Request", *request, *request);

    // The entry is there before the frame leaves, so no answer can come too early.
    const WaitingResponse waiting{.Request = request};
    // The table holds a copy of `waiting`. Both copies must stand for the same completion, since
    // the answer or the cancellation is set on the table's copy while this method awaits its own.
    if (!awaitingResponses.emplace(request->RequestId, waiting).second)
        throw InvalidOperationException("Failed adding new request to dictionary");
    if (!co_await RawSendRequest(request, token)) co_return nullptr;

    auto response = co_await Try(waiting.Response.GetTask());
    // Tested before the answer, so after a stop even one that has arrived is dropped. A lost
    // connection leaves this token alone and shows as a failed response below.
    if (token.IsCancellationRequested()) {
        logger.Warning("Cancelling request {Request}", request->ToShortString());
        co_return nullptr;
    }
    if (!response) {
        logger.Warning("{Label} {Request} - {Message}", "Failed", request->ToShortString(),
                       ErrorMessage(response.Error));
        co_return nullptr;
    }
    co_return ReadResult(*request, *response.Get(), *responseType);
}

// Returns true once the layer has taken the frame, which says nothing yet about an answer. A
// failed send is repeated with the same request and id, for as long as its entry is in the table.
Task<bool> CommunicationHub::RawSendRequest(Ref<BinaryRequest> request, CancellationToken token) {
    while (true) {
        // Throws when the token is cancelled, but returns without a connection while the hub is
        // stopping. The test after the send covers that second case.
        co_await EnsureConnected(token);
        // Given up with a lost connection: its sender tries anew, and the action must not run twice.
        if (!awaitingResponses.contains(request->RequestId)) co_return false;

        auto sent = co_await Try(communicationLayer->SendRequest(request, token));
        if (token.IsCancellationRequested() || communicationState.IsStopping()) {
            logger.Warning("Cancelling request {Request}", request->ToShortString());
            co_return false;
        }
        if (sent && sent.Get()) co_return true;

        logger.Error(sent.Error, sent ? "Sending request failed, will try again" : "Send message failed, trying again");
        // The state may still say connected; without a pause the layer would never get to report otherwise.
        co_await TimerDelayMs(CHECK_TIME_MS, token);
    }
}

Task<> CommunicationHub::EnsureConnected(CancellationToken token) {
    // Looks again every 400 ms. Every pass waits first, so the state is read afresh before
    // anything is decided on it.
    while (!token.IsCancellationRequested() && !communicationState.IsConnected() && !communicationState.IsStopping()) {
        co_await TimerDelayMs(CHECK_TIME_MS, token);
        if (communicationState.IsRefused()) {
            // Told again with this request counted: whoever shows the refusal may only now be listening.
            CommunicationState restamped = communicationState;
            restamped.WaitingRequests = static_cast<int32_t>(awaitingResponses.size());
            // The required phase drops this if a restart has taken the hub out of the closed phase
            // while the lock was awaited.
            co_await ChangeStateInternal(restamped, token, CommunicationPhase::Closed);
            continue;
        }
        // Before the first start there may be no login handler, so the request only waits. After a
        // lost connection it asks for a start itself, or joins the one under way.
        const bool mayStart =
            !communicationState.IsClosed(ClosedReason::NotConnected) && !communicationState.IsStopping();
        if (mayStart) co_await StartCommunication();
    }
    if (token.IsCancellationRequested()) throw OperationCanceledException("Cancelling request");
}

Ref<Result> CommunicationHub::ReadResult(const BinaryRequest& request, const BinaryResponse& response,
                                         const TypeInfo& type) {
    // The four times go in the order of the round trip: request sent, request received, answer
    // sent, answer received.
    TimeSynchronization(
        {request.SentTimestamp, response.ReceivedTimestamp, response.SentTimestamp, response.ClientReceivedTimestamp});

    // The response code decides first, so a failed answer is not read as the expected type. A
    // message decoded in advance is used as it is, which saves decoding it again here.
    const Ref<Result> result = !response.IsOkResponse() ? FailedResult(response, type)
                               : response.ReadAhead     ? Cast<Result>(response.ReadAhead)
                                                        : Cast<Result>(SerializationTools::GetMessage(response, type));
    LogFrame(logger, "Response", request, response);
    // Processors run in list order on the same result, for failed answers too. One that throws is
    // logged, and the rest and the sender still get the result.
    for (const auto& processor : messageProcessors) {
        try {
            processor->Process(request, response, *result);
        } catch (const std::exception&) {
            logger.Error(std::current_exception(), "Error in processor {processor}", TypeOf(*processor).Name());
        }
    }
    return result;
}

void CommunicationHub::RegisterContextDataAction(const std::type_info& type, ContextDataAction action) {
    // Only processors that route context data take the action. If the hub was given none, the
    // registration has no effect.
    for (const auto& processor : messageProcessors) {
        if (const auto router = As<ContextDataMessageProcessor>(processor))
            router->RegisterContextDataAction(type, action);
    }
}

Task<> CommunicationHub::OnErrorResponse(Ref<BinaryResponse> response) {
    if (response->Message.empty()) {
        logger.Error("Error response {Id}: code {Code}", response->RequestId, response->ResponseCode);
    } else {
        logger.Error("Error response {Id}: code {Code}, message: {Message}", response->RequestId,
                     response->ResponseCode, ErrorTextOf(*response));
    }
    // The sender still has to be woken: the error completes its wait like any other answer, and
    // ReadResult turns it into a failed result.
    return ConsumeResponse(response);
}

Task<> CommunicationHub::ConsumeResponse(Ref<BinaryResponse> response) {
    // Taking the entry out makes the first answer the only one; a second with the same id finds
    // nothing and is handled below as unknown.
    if (const auto entry = awaitingResponses.extract(response->RequestId)) {
        logger.Debug("Response: request Id {Id}, code {Code}, time {Time}ms", response->RequestId,
                     response->ResponseCode, entry.mapped().CurrentTimeMs());
        entry.mapped().Response.TrySetResult(response);
        co_return;
    }
    if (!response->IsOkResponse()) co_return;

    // An answer can still arrive after its request was given up and its entry removed, so an
    // unknown id is logged and dropped.
    if (response->RequestId != 0) {
        logger.Warning("Request/response ID ({Id}) wasn't found in dictionary", response->RequestId);
        co_return;
    }
    logger.Information("Server contacted client with unexpected message, forwarding to external message handler");
    co_await messageHandler->HandleMessage(*response);
}

Task<> CommunicationHub::StartCheckingRunningRequests(CancellationToken token) {
    RequestCheckState checkState = RequestCheckState::Ok;
    std::optional<DateTime> issueStartTime;
    // A cancelled delay makes Try yield a failure, which is how the end of a run ends this loop.
    while (co_await Try(TimerDelayMs(CHECK_TIME_MS, token)) && !communicationState.IsStopping()) {
        if (communicationState.IsClosed()) {
            // After a refusal the checker does not restart anything. The next successful
            // connection brings its own checker.
            if (FrameLoop::IsQuitting() || communicationState.IsRefused()) co_return;
            CommunicationState restamped = communicationState;
            restamped.WaitingRequests = static_cast<int32_t>(awaitingResponses.size());
            ChangeStateInternal(restamped, token, CommunicationPhase::Closed);
            // Not awaited, because a new start ends this run's token and with it this checker. If
            // a start is already under way, the call joins it, and the next one follows no sooner
            // than 2000 ms later: 1600 here and 400 in the loop.
            StartCommunication();
            co_await Try(TimerDelayMs(RestartPauseMs, token));
            continue;
        }
        if (!communicationState.IsConnected()) continue;

        const bool isSuperSlow = !GetSlowRequests(SuperSlowNetworkTriggerTime).empty();
        const bool isSlow = isSuperSlow || !GetSlowRequests(SlowNetworkTriggerTime).empty();
        if (isSlow) {
            // Kept from the first slow check on, so a change from slow to very slow still measures
            // from the beginning of the trouble.
            if (!issueStartTime) issueStartTime = time->DateTime();
            // A very slow network that improves is announced as slow again.
            const RequestCheckState now = isSuperSlow ? RequestCheckState::SuperSlow : RequestCheckState::Slow;
            // Only a change is announced. A request that passes both thresholds leads to two
            // announcements, however many checks it stays waiting.
            if (checkState == now) continue;
            logger.Warning((isSuperSlow ? "Connection/server is VERY slow. Waiting requests: "
                                        : "Connection/server seems slow. Waiting requests: ") +
                           FormatSlowRequests());
            checkState = now;
            const ConnectionIssue issue = isSuperSlow ? ConnectionIssue::SuperSlow : ConnectionIssue::Slow;
            // Dropped if the connection was lost while the lock was awaited, as a connected state
            // would then overwrite the closed one.
            co_await ChangeStateInternal(
                CommunicationState::ConnectedIssueStart(issue, time->DateTime() - *issueStartTime), token,
                CommunicationPhase::Connected);
        } else if (checkState != RequestCheckState::Ok) {
            // Reached when no request is over the slow threshold any more; younger ones may still
            // be waiting. Clearing the start time lets the next slow phase be measured on its own.
            const TimeSpan duration = issueStartTime ? time->DateTime() - *issueStartTime : TimeSpan();
            issueStartTime.reset();
            logger.Information("Connection/server recovered. No more waiting requests.");
            checkState = RequestCheckState::Ok;
            co_await ChangeStateInternal(CommunicationState::ConnectedIssueResolved(duration), token,
                                         CommunicationPhase::Connected);
        }
    }
}

std::vector<int64_t> CommunicationHub::GetSlowRequests(TimeSpan triggerTime) const {
    // Whole milliseconds are compared, and the limit itself is not slow. With a trigger of 5 s, an
    // age of 5000.9 ms counts as 5000 and passes, while 5001 is listed.
    const auto triggerMs = static_cast<int64_t>(triggerTime.TotalMilliseconds());
    std::vector<int64_t> slow;
    for (const auto& [id, waiting] : awaitingResponses) {
        if (waiting.CurrentTimeMs() > triggerMs) slow.push_back(id);
    }
    return slow;
}

std::string CommunicationHub::FormatSlowRequests() const {
    std::vector<std::string> names;
    // Names every waiting request in id order, including those not yet over a threshold.
    for (const auto& [id, waiting] : awaitingResponses) names.push_back(waiting.Request->ToShortString());
    return JoinValues(", ", names);
}

void CommunicationHub::CleanUpWaitingRequests(int64_t upToRequestId) {
    // Out of the table first: a sender resumes inside the cancellation, and may send again.
    const auto end = awaitingResponses.upper_bound(upToRequestId);
    // The map is sorted by id and the bound is inclusive: with 5, 7 and 8 waiting and a limit of
    // 7, the first two are cancelled and 8 stays. Going through this copy also keeps the loop
    // valid when a resumed sender changes the table.
    const std::map<int64_t, WaitingResponse> lost(awaitingResponses.begin(), end);
    awaitingResponses.erase(awaitingResponses.begin(), end);

    logger.Trace("Cancelling {0} waiting requests", lost.size());
    for (const auto& [id, waiting] : lost) waiting.Response.TrySetCanceled();
}

}  // namespace Quorvel
