// Logs in, connects and reconnects; numbers requests and pairs them with their answers; and watches how long they wait.
// Its life is a series of runs. A start begins one, with a new connection token; a stop or the next start ends it.
#pragma once

#include <map>

#include "communication/ICommunicationHub.h"
#include "communication/client/IClientCommunicationLayer.h"
#include "communication/client/accounts/LoginHandler.h"
#include "communication/client/hub/MessageHandlers.h"
#include "communication/client/hub/MessageProcessors.h"
#include "communication/logging/Logger.h"
#include "runtime/AsyncLock.h"
#include "runtime/Scheduler.h"

namespace Quorvel {

class CommunicationHub final : public ICommunicationHub {
public:
    /// The period of the request checker and of the wait for a connection.
    static constexpr int CHECK_TIME_MS = 400;
    /// After this attempt the hub asks about maintenance, and the pauses grow no longer.
    static constexpr int LIMIT_CONNECTION_ATTEMPTS = 3;
    /// Milliseconds of pause for each attempt made.
    static constexpr int BACKOFF_TIME = 2000;

    CommunicationHub(Ref<ITime> time, Ref<IClientCommunicationLayer> communicationLayer, Ref<ILoginProxy> loginProxy,
                     Ref<IServerMessageHandler> messageHandler,
                     std::vector<Ref<Communication::IMessageProcessor>> messageProcessors);

    CommunicationState CurrentCommunicationState() const override { return communicationState; }
    Task<CommunicationReturnStatus> StartCommunication(Ref<ILoginModelProvider> loginModelProvider) override;
    Task<CommunicationReturnStatus> StopCommunication() override;
    Task<Ref<Result>> SendMessage(uint8_t serviceId, uint8_t actionId, Ref<Object> request,
                                  CommunicationMessageFormat format, const TypeInfo* responseType) override;
    using ICommunicationHub::RegisterContextDataAction;
    void RegisterContextDataAction(const std::type_info& type, ContextDataAction action) override;

private:
    struct WaitingResponse {
        Ref<BinaryRequest> Request;
        TaskCompletionSource<Ref<BinaryResponse>> Response;
        Stopwatch Age = Stopwatch::StartNew();

        /// Whole milliseconds since it was made or last re-stamped.
        int64_t CurrentTimeMs() const { return static_cast<int64_t>(Age.Elapsed().TotalMilliseconds()); }
    };

    /// What the request checker last announced.
    enum class RequestCheckState : uint8_t { Ok, Slow, SuperSlow };

    // The connection: CommunicationHub.cpp.
    /// Everyone who asks during a start shares it.
    Task<CommunicationReturnStatus> StartCommunication();
    Task<CommunicationReturnStatus> StartCommunicationInternal();
    Task<CommunicationReturnStatus> StartConnectionRetryLoop(CancellationToken token);
    Task<ServerConnectionResult> EstablishServerConnection(DateTime startTime, CancellationToken token);
    /// Logs in, and only then connects with the login's token.
    Task<ServerConnectionResult> TryEstablishServerConnection(CancellationToken token);
    Task<std::optional<MaintenanceLog>> TryHandleMaintenance(CancellationToken token);
    Task<> OnCommunicationLayerStateChanged(CommunicationLayerState state, CancellationToken token);
    /// Abandoned if `token` is cancelled while an earlier change is still being announced, and skipped unless the hub
    /// is then in `requiredPhase`.
    Task<> ChangeStateInternal(CommunicationState state, CancellationToken token,
                               std::optional<CommunicationPhase> requiredPhase = {});
    Task<> EndTask(Task<> task, std::string name);
    void CleanUp();

    // The requests: CommunicationHubRequests.cpp.
    Task<bool> RawSendRequest(Ref<BinaryRequest> request, CancellationToken token);
    Task<> EnsureConnected(CancellationToken token);
    Ref<Result> ReadResult(const BinaryRequest& request, const BinaryResponse& response, const TypeInfo& type);
    Task<> OnErrorResponse(Ref<BinaryResponse> response);
    Task<> ConsumeResponse(Ref<BinaryResponse> response);
    Task<> StartCheckingRunningRequests(CancellationToken token);
    /// The ids of the requests that have waited longer than `triggerTime`.
    std::vector<int64_t> GetSlowRequests(TimeSpan triggerTime) const;
    std::string FormatSlowRequests() const;
    void CleanUpWaitingRequests(int64_t upToRequestId);

    const Logger logger = LogManager::GetLogger<CommunicationHub>();
    const Ref<ITime> time;
    const Ref<IClientCommunicationLayer> communicationLayer;
    const Ref<ILoginProxy> loginProxy;
    const Ref<IServerMessageHandler> messageHandler;
    const std::vector<Ref<Communication::IMessageProcessor>> messageProcessors;
    Ref<ILoginHandler> loginHandler;

    CommunicationState communicationState;
    AsyncLock communicationStateChangeLock;
    /// Cancelled whenever there is no run.
    CancellationTokenSource connectionCancellationSource;
    /// Cancelled only between a stop and the next start: requests made before the first start wait for it.
    CancellationTokenSource requestCancellationSource;
    Task<CommunicationReturnStatus> communicationStartTask;
    Task<> communicationListenerTask;
    Task<> requestCheckerTask;

    int64_t currentRequestId = 0;
    std::map<int64_t, WaitingResponse> awaitingResponses;
};

}  // namespace Quorvel
