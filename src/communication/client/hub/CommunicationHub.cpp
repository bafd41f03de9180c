/*
 * Brings the connection up, announces each change of its state and takes it down again. A start
 * opens a new run, then logs in and connects in a loop with growing pauses until it succeeds, is
 * refused, finds maintenance or is stopped. State changes go through one lock, so an announcement
 * finishes before the next begins. Runs and senders have separate cancellation sources: a lost
 * connection gives up only the requests made before the loss, while a stop gives up those still
 * waiting. The login handler has to be set before the first start, which logs in through it.
 */
#include "communication/client/hub/CommunicationHub.h"

#include <algorithm>

#include "communication/client/ProfileFactory.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/Waits.h"

namespace Quorvel {

using Status = CommunicationReturnStatus;

CommunicationHub::CommunicationHub(Ref<ITime> time, Ref<IClientCommunicationLayer> layer, Ref<ILoginProxy> loginProxy,
                                   Ref<IServerMessageHandler> messageHandler,
                                   std::vector<Ref<Communication::IMessageProcessor>> messageProcessors)
    : time(std::move(time)),
      communicationLayer(std::move(layer)),
      loginProxy(std::move(loginProxy)),
      messageHandler(std::move(messageHandler)),
      messageProcessors(std::move(messageProcessors)) {
    // A fresh source would pass for a live run. Cancelled here, it sends a stop that comes before
    // the first start into the branch with nothing to stop.
    connectionCancellationSource.Cancel();
    communicationLayer->MessageReceived.Add(this, &CommunicationHub::ConsumeResponse);
    communicationLayer->ErrorMessageReceived.Add(this, &CommunicationHub::OnErrorResponse);
    communicationLayer->CommunicationLayerStateChanged.Add(this, &CommunicationHub::OnCommunicationLayerStateChanged);
}

Task<Status> CommunicationHub::StartCommunication(Ref<ILoginModelProvider> loginModelProvider) {
    // Replaced before the start, which logs in through it. If the hub is connected already, the
    // new handler stays unused until the next login.
    loginHandler = Make<LoginHandler>(communicationLayer, loginProxy, loginModelProvider, CurrentServerType());
    loginModelProvider->SetLoginProxy(loginProxy);
    return StartCommunication();
}

Task<Status> CommunicationHub::StartCommunication() {
    if (communicationState.IsConnected()) return TaskFromResult(Status::Ok("Communication still active"));
    // A start task not yet set has to count as completed, or the first start would never begin.
    // StopCommunication empties the field, so a start called during a stop gets a run of its own
    // instead of sharing the one that is ending.
    if (communicationStartTask.IsCompleted()) communicationStartTask = StartCommunicationInternal();
    return communicationStartTask;
}

Task<Status> CommunicationHub::StartCommunicationInternal() {
    const CancellationToken token = connectionCancellationSource.Restart();
    // Replaced only after a stop has cancelled it. Requests made before the first start hold the
    // token of the present source, and swapping it here would put them beyond the reach of a later
    // stop.
    if (requestCancellationSource.IsCancellationRequested()) requestCancellationSource = {};

    // What the loop throws becomes an error status, so those who share the start get a result and
    // not an exception.
    auto outcome = co_await Try(StartConnectionRetryLoop(token));
    if (outcome) co_return outcome.Get();

    logger.Error(outcome.Error, "Internal startup error");
    co_await Try(ChangeStateInternal(CommunicationState::Closed(ClosedReason::ConnectingFailed), token));
    co_return Status::Error("Internal startup error");
}

Task<Status> CommunicationHub::StartConnectionRetryLoop(CancellationToken token) {
    const DateTime startTime = time->DateTime();
    int attempt = 0;
    std::string lastFailure;
    try {
        // The phase is read before the wait for the lock. If another change gets in first and
        // alters it, this one is dropped.
        if (!communicationState.IsClosed()) {
            co_await ChangeStateInternal(CommunicationState::Closed(ClosedReason::LostConnection), token,
                                         communicationState.Phase);
        }
        while (!FrameLoop::IsQuitting()) {
            co_await ChangeStateInternal(CommunicationState::Connecting(++attempt, lastFailure), token);
            const ServerConnectionResult connection = co_await EstablishServerConnection(startTime, token);
            if (connection.isConnected) co_return Status::Ok("Communication started");
            if (connection.isRefused) {
                // Trying again would fail alike: the player learns why and decides when to restart.
                const std::string reason =
                    connection.errorMessage.empty() ? "The server refused the connection." : connection.errorMessage;
                co_await ChangeStateInternal(CommunicationState::ConnectingFailed(reason), token);
                co_return Status::Error(reason);
            }
            // Only a busy server's message is carried into the next announcement; after another
            // kind of failure the text is empty again.
            lastFailure = connection.isBusy ? connection.errorMessage : std::string();

            // Equal, not at least: a start asks about maintenance once, after its third attempt.
            // If none is active, the loop goes on with no upper limit on attempts.
            if (attempt == LIMIT_CONNECTION_ATTEMPTS) {
                if (const auto maintenance = co_await TryHandleMaintenance(token)) {
                    co_await ChangeStateInternal(CommunicationState::Maintenance(*maintenance), token);
                    co_return Status::Error("Maintenance is currently in progress");
                }
                co_await ChangeStateInternal(CommunicationState::Connecting(attempt, lastFailure), token);
            }
            // The pauses are 2000, 4000 and 6000 ms after the first three attempts and stay at
            // 6000 from then on.
            co_await TimerDelayMs(std::min(LIMIT_CONNECTION_ATTEMPTS, attempt) * BACKOFF_TIME, token);
        }
    } catch (const OperationCanceledException&) {
        // A cancellation from elsewhere is rethrown and ends as an internal startup error. For the
        // run's own, the latest attempt is not counted: cancelled during the third, the text says
        // 2.
        if (!token.IsCancellationRequested()) throw;
        // Only a stop does this, and it sets the state itself: the player is not told of a failure.
        co_return Status::Error(Format("Connection to server cancelled after {0} attempts", std::max(0, attempt - 1)));
    }
    co_await ChangeStateInternal(CommunicationState::Closed(ClosedReason::Ended), token);
    co_return Status::Error("Application quit");
}

Task<ServerConnectionResult> CommunicationHub::EstablishServerConnection(DateTime startTime, CancellationToken token) {
    logger.Trace("Trying to establish server connection...");
    const ServerConnectionResult connection = co_await TryEstablishServerConnection(token);
    // The run may have ended during the login. Without this check it would still start its tasks
    // and announce itself as connected.
    token.ThrowIfCancellationRequested();
    if (!connection.isConnected) {
        logger.Trace("Failed to establish server connection");
        co_return connection;
    }

    // Those of the run before were ended by its token.
    logger.Trace("Starting server response listener");
    // Neither task is awaited; the fields keep them so that a stop can wait for their end.
    // Listening begins before the state says connected, which is what lets the requests held in
    // EnsureConnected go out.
    communicationListenerTask = communicationLayer->StartListening(token);
    logger.Trace("Starting request checker");
    requestCheckerTask = StartCheckingRunningRequests(token);

    // The time without a connection does not count as slowness.
    for (auto& [id, waiting] : awaitingResponses) waiting.Age = Stopwatch::StartNew();
    co_await ChangeStateInternal(CommunicationState::Connected(time->DateTime() - startTime), token);
    co_return connection;
}

Task<ServerConnectionResult> CommunicationHub::TryEstablishServerConnection(CancellationToken token) {
    // A start with another login model provider can replace the member while the login is awaited.
    // The local reference keeps both steps on the same handler.
    const Ref<ILoginHandler> login = loginHandler;
    if (!co_await login->Login(token)) co_return ServerConnectionResult{};
    co_return co_await login->ConnectToServer(token);
}

Task<std::optional<MaintenanceLog>> CommunicationHub::TryHandleMaintenance(CancellationToken token) {
    auto answer = co_await Try(communicationLayer->SendMaintenanceRequest(token));
    // Try has caught a cancellation too. Thrown again here, it leaves the retry loop instead of
    // being logged as an outage.
    token.ThrowIfCancellationRequested();
    if (!answer) {
        logger.Log(LogLevel::Critical, answer.Error, "Game server is unavailable and could not get maintenance info!");
        co_return std::nullopt;
    }

    const std::optional<MaintenanceLog> info = answer.Get();
    // The start of the window counts as inside and its end as outside. For 10:00 to 12:00, 09:30
    // logs 30 minutes to go and 12:00 logs 0 minutes since the end; both return nothing, and the
    // loop keeps trying.
    const DateTime now = time->DateTime();
    if (!info) {
        logger.Critical("Game server is unavailable, but no maintenance was set up. Ouch!");
    } else if (now < info->FromDate) {
        logger.Critical(
            "Game server is already unavailable, but there is maintenance scheduled to start in {0:N0} minutes: {1}",
            (info->FromDate - now).TotalMinutes(), *info);
    } else if (now < info->ToDate) {
        logger.Warning("Game server is unavailable and maintenance is active: {0}", *info);
        co_return info;
    } else {
        logger.Critical("Game server is unavailable, but there was a maintenance that ended {0:N0} minutes ago: {1}",
                        (now - info->ToDate).TotalMinutes(), *info);
    }
    co_return std::nullopt;
}

Task<> CommunicationHub::OnCommunicationLayerStateChanged(CommunicationLayerState state, CancellationToken token) {
    if (token.IsCancellationRequested() || communicationState.IsStopping()) co_return;

    // Taken now: a request made while the listeners are busy goes out on the next connection.
    const int64_t lastLostRequestId = currentRequestId;
    const bool wasLost = state == CommunicationLayerState::LostConnection;
    // Try keeps a cancelled wait for the lock from skipping the clean-up. If 7 was the last id at
    // the loss, requests up to 7 are given up, and an 8 made by a listener meanwhile stays in the
    // table.
    co_await Try(ChangeStateInternal(
        CommunicationState::Closed(wasLost ? ClosedReason::LostConnection : ClosedReason::Ended), token));
    CleanUpWaitingRequests(lastLostRequestId);
}

Task<> CommunicationHub::ChangeStateInternal(CommunicationState state, CancellationToken token,
                                             std::optional<CommunicationPhase> requiredPhase) {
    // Held until the listeners have finished, so awaiting this method means waiting for them too.
    // The phase is tested under the lock because an earlier change may have altered it during the
    // wait.
    const auto held = co_await communicationStateChangeLock.Lock(token);
    if (requiredPhase && communicationState.Phase != *requiredPhase) co_return;
    // Compared before the count is filled in below. EnsureConnected and the request checker
    // therefore put the new count on their copy before they announce the same state again.
    if (communicationState == state) co_return;

    state.WaitingRequests = static_cast<int32_t>(awaitingResponses.size());
    // Stored before the announcement, so a listener that asks the hub sees the state it is being
    // told about. If a listener throws, the state stands.
    communicationState = state;
    try {
        co_await WhenAll(CommunicationStateChange.Collect(state));
    } catch (const std::exception&) {
        logger.Error(std::current_exception(), "Error in NetworkStateChange callback");
    }
}

Task<Status> CommunicationHub::StopCommunication() {
    logger.Debug("Stopping communication");
    // A copy, because a start during the waits below puts a new run into the member. The
    // cancellations here must hit the old one.
    const CancellationTokenSource connection = connectionCancellationSource;
    if (connection.IsCancellationRequested()) {
        logger.Error("{TokenSource} is null, looks like communication wasn't started - nothing to stop",
                     "connectionCancellationSource");
        CleanUp();
        co_return Status::Error("Nothing to stop");
    }

    // Not awaited, so a busy listener cannot delay the stop. This change is abandoned if the lock
    // is still taken when the run's token is cancelled; the closing one below has an empty token
    // and is not.
    if (!communicationState.IsClosed()) ChangeStateInternal(CommunicationState::Stopping(), connection.Token());
    connection.CancelAfter(SuperSlowNetworkTriggerTime);
    co_await EndTask(communicationLayer->TryCloseConnection(connection.Token()), "Communication layer");

    connection.Cancel();
    requestCancellationSource.Cancel();
    if (!communicationState.IsClosed()) ChangeStateInternal(CommunicationState::Closed(ClosedReason::Ended), {});

    // A listener that is busy with a state change could hold any of these up for as long as a dialog is open.
    CancellationTokenSource patience;
    patience.CancelAfter(SuperSlowNetworkTriggerTime);
    const auto end = [&](Task<> task, std::string name) {
        return task ? EndTask(WithCancellation(task, patience.Token()), std::move(name)) : CompletedTask();
    };
    co_await WhenAll(end(std::exchange(communicationStartTask, {}), "Communication start"),
                     end(std::exchange(communicationListenerTask, {}), "Listener"),
                     end(std::exchange(requestCheckerTask, {}), "Request checker"));

    // A different source means that a new run began during the wait, and its requests must not be
    // cancelled with the old ones.
    if (connectionCancellationSource == connection) CleanUp();
    co_return Status::Ok("Communication stopped");
}

Task<> CommunicationHub::EndTask(Task<> task, std::string name) {
    // A fault is logged and goes no further, so one broken task does not keep the stop from
    // dealing with the others.
    const auto outcome = co_await Try(task);
    if (outcome.IsFaulted()) {
        logger.Error(outcome.Error, "{Name} task exploded in the end", name);
    } else {
        logger.Information("{Name} task was ended", name);
    }
}

void CommunicationHub::CleanUp() {
    logger.Trace("Cleaning communication hub");
    // The source goes first: a sender that resumes during the clean-up and sends again is turned
    // away by SendMessage instead of entering the table.
    requestCancellationSource.Cancel();
    CleanUpWaitingRequests(currentRequestId);
}

}  // namespace Quorvel
