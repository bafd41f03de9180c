/*
 * Talks to the game server over one websocket, and to the account and maintenance services over
 * HTTP. A login token opens the socket, after which the listening loop reads messages one at a
 * time and delivers the binary ones as response frames, while senders take turns under a lock. The
 * current socket is shared state: connecting replaces it and closing takes it away, and the loop
 * notices either by comparing it with its own. HTTP refusals are thrown, whereas connecting and
 * sending report failure in their results.
 */
#include "communication/client/websocket/ClientWebSocketCommunicationLayer.h"

#include "communication/client/websocket/SimpleRequests.h"
#include "framework/core/Principal.h"
#include "framework/logging/Log.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

/// Room for the fixed fields of a frame around the largest payload.
constexpr size_t MaxMessageBytes = MAX_PAYLOAD_BYTES + 64;

struct GetMaintenanceInfoResponseModel {
    /// None when no maintenance is planned.
    std::optional<MaintenanceLog> Log;

    static void Describe(TypeBuilder<GetMaintenanceInfoResponseModel> type) { type.Fields(FIELD(Log)); }
};

// Builds the exception and leaves the throw to the caller. The server's answer goes into Data,
// with the response headers flattened to one "name: value" line each, so the message itself stays
// short.
InvalidOperationException RefusedCall(std::string message, const Uri& uri, RestMethod method,
                                      const HttpResponse& response) {
    std::string headers;
    for (const auto& [name, value] : response.Headers) headers += Format("{0}: {1}\n", name, value);

    const InvalidOperationException error(std::move(message));
    error.Data.Set("uri", uri.ToString());
    error.Data.Set("method", ToText(method));
    error.Data.Set("statusCode", Http::StatusName(response.Status));
    error.Data.Set("headers", headers);
    error.Data.Set("message", response.Body);
    return error;
}

/// `response` is null when no frame could be read.
std::exception_ptr WithContext(std::exception_ptr failure, size_t length, const BinaryResponse* response) {
    // Only an Exception has Data to fill; any other failure passes through unchanged. The details
    // are set on the exception itself, so the same pointer goes back to the caller.
    if (const Exception* error = ErrorAs(failure)) {
        error->Data.Set("streamLength", ToText(length));
        error->Data.Set("responseVersion", response ? ToText(response->BinaryVersion()) : "NULL");
        error->Data.Set("responseCode", response ? ToText(response->ResponseCode) : "NULL");
        error->Data.Set("responseRequestId", response ? ToText(response->RequestId) : "NULL");
    }
    return failure;
}

// Read from the game context at each connect, so a changed language or session id takes effect
// with the next connection.
HttpHeaders ConnectionHeaders(const std::string& loginToken) {
    const auto context = CommonLocator::Get<IGameContext>();
    return {{"Authorization", "Bearer " + loginToken},
            {"ClientVersion", context->ClientVersion()},
            {"DeviceId", context->Vendor()},
            {"Country", context->Country()},
            {"Language", context->Language()},
            {"Platform", ToText(context->Platform())},
            {"RunId", context->SessionId()}};
}

}  // namespace

ClientWebSocketCommunicationLayer::ClientWebSocketCommunicationLayer(ClientCommunicationOptions given)
    : options(std::move(given)) {
    // Later calls dereference both of these addresses without checking, so construction has to
    // fail when either is missing.
    if (!options.ApiUrl) throw ArgumentNullException("options", "API url is missing in client options");
    if (!options.LoginUrl) throw ArgumentNullException("options", "Login url is missing in client options");
    if (!options.MaintenanceUrl) {
        Log::Warning("Missing Maintenance url in client options - downtime handling will not work!");
    }
}

Task<JsonValue> ClientWebSocketCommunicationLayer::SendAccountRequest(RestMethod method, std::string path,
                                                                      JsonValue request, CancellationToken token) {
    // The path is resolved against the login url as a relative reference: "account/login" on a
    // base path of "/api/" gives "/api/account/login", but on "/api" it gives "/account/login".
    const Uri uri(*options.LoginUrl, path);
    const HttpResponse response =
        co_await CommunicationHelperExtensions::SendSimpleRequest(uri, method, request, token);
    if (!response.IsSuccess()) throw RefusedCall("Login request failed", uri, method, response);
    co_return ParseJson(response.Body);
}

Task<LoginResponse> ClientWebSocketCommunicationLayer::SendLoginRequest(JsonValue request, CancellationToken token) {
    co_return FromJsonValue<LoginResponse>(
        co_await SendAccountRequest(RestMethod::POST, "account/login", request, token));
}

Task<std::optional<MaintenanceLog>> ClientWebSocketCommunicationLayer::SendMaintenanceRequest(CancellationToken token) {
    // To the caller this looks the same as an answer with no maintenance planned; only the log
    // tells them apart. A refused query, in contrast, throws.
    if (!options.MaintenanceUrl) {
        Log::Warning(
            "Maintenance downtime handling process is disabled because no maintenance url was set in `ServerProfile`");
        co_return std::nullopt;
    }
    Log::Trace("Maintenance downtime handling process");
    const Uri uri(Format("{0}/{1}", *options.MaintenanceUrl, options.ApiUrl->Host()));
    const HttpResponse response =
        co_await CommunicationHelperExtensions::SendSimpleRequest(uri, RestMethod::GET, nullptr, token);
    if (!response.IsSuccess()) throw RefusedCall("Can't get maintenance info", uri, RestMethod::GET, response);

    const auto info = FromJson<GetMaintenanceInfoResponseModel>(response.Body);
    Log::Debug("Received maintenance info: " + (info.Log ? info.Log->ToString() : "No maintenance"));
    co_return info.Log;
}

Task<ServerConnectionResult> ClientWebSocketCommunicationLayer::ConnectToServer(std::string loginToken,
                                                                                CancellationToken token) {
    Log::Trace("Connecting to server");
    // Refused before a socket is made, so a connection that already exists stays in place.
    if (loginToken.empty()) {
        Log::Error("Log in before opening websocket connection");
        co_return ServerConnectionResult::Error("Missing token, login before opening websocket connection");
    }

    // Stored before the handshake, so that TryCloseConnection can reach a socket that is still
    // connecting. Replacing an earlier socket also makes the loop that listens on it stop at its
    // next check.
    socketClient = Make<WebSocket>(MaxMessageBytes);
    const auto opened = co_await Try(socketClient->Connect(*options.ApiUrl, ConnectionHeaders(loginToken), token));
    if (opened) co_return ServerConnectionResult::Ok();

    Log::Error(opened.Error, "Unable to connect to server");
    co_return ServerConnectionResult::Error("Websocket connection task failed");
}

Task<> ClientWebSocketCommunicationLayer::StartListening(CancellationToken token) {
    Log::Trace("Starting listening");
    // The loop keeps to the socket it began with: by the time it ends, a new run may have opened the next.
    const Ref<WebSocket> socket = socketClient;
    while (socket && socket == socketClient && !token.IsCancellationRequested()) {
        auto received = co_await Try(socket->Receive(token));
        // Checked before the result, because a cancelled Receive would otherwise be logged as a
        // failure. A message that arrives together with the cancellation is dropped.
        if (token.IsCancellationRequested()) break;
        if (!received) {
            Log::Warning(WithContext(received.Error, 0, nullptr), "Receiving message failed");
            break;
        }

        WebSocketMessage& message = received.Get();
        if (message.Type == WebSocketMessageType::Close) break;
        if (message.Type == WebSocketMessageType::Binary) {
            // Awaited before the next Receive, so frames are handled one at a time in the order
            // they arrive. A slow handler therefore holds up the frames behind it.
            co_await HandleFrame(std::move(message.Bytes));
        } else {
            Log::Warning(Format("Unsupported message type received: {0}", message.Type));
        }
    }
    // If the sockets differ, somebody else has already closed this one or opened another, and
    // closing here would take down the new connection. If they match, this is where the end of the
    // loop gets reported as a state change.
    if (socket == socketClient) co_await TryCloseConnection(token);
}

// Keeps every standard exception inside, so that one bad frame does not end the listening loop.
Task<> ClientWebSocketCommunicationLayer::HandleFrame(ByteArray bytes) {
    // Declared outside the try so that the catch can see how far things got: it is still null when
    // the bytes could not be read, and the log then shows "NULL" for the response's fields.
    Ref<BinaryResponse> response;
    try {
        response = BinaryResponse::FromBytes(bytes);
        const auto handled = co_await Try(Deliver(response));
        if (!handled) {
            Log::Error(WithContext(handled.Error, bytes.size(), response.Get()), "Handling of message response failed");
        }
    } catch (const std::exception&) {
        Log::Error(WithContext(std::current_exception(), bytes.size(), response.Get()),
                   "Handling message failed, skipping");
    }
}

Task<bool> ClientWebSocketCommunicationLayer::SendRequest(Ref<BinaryRequest> request, CancellationToken token) {
    if (!socketClient || token.IsCancellationRequested()) co_return false;
    try {
        // Held to the end of the try block, so concurrent callers send one whole frame after
        // another. The wait for the lock also ends with the token, which is logged and returned as
        // false like any other failure.
        const auto held = co_await sendLock.Lock(token);
        co_await socketClient->Send(request->GetBytes(), token);
        co_return true;
    } catch (const std::exception& error) {
        Log::Error(error, "Request send error");
        co_return false;
    }
}

Task<bool> ClientWebSocketCommunicationLayer::TryCloseConnection(CancellationToken token) {
    // Taken out before anything is awaited, so of several callers only the first closes the socket
    // and reports the change; the others find null and get false. It also tells the listening loop
    // that its socket is gone.
    const Ref<WebSocket> socket = std::exchange(socketClient, nullptr);
    if (!socket) co_return false;

    // Read before the handshake and the abort, since both can change it and the return value below
    // still needs the state from before.
    const WebSocket::Status status = socket->CurrentStatus();
    const std::string note = Format("Message close type received: {0}, {1}. Websocket state: {2}", status.CloseStatus,
                                    status.CloseDescription, status.State);
    bool endedInOrder = status.CloseStatus == WebSocket::NormalClosure;
    if (endedInOrder) {
        Log::Trace(note);
    } else {
        Log::Warning(note);
    }

    if (status.State == WebSocketState::Open) {
        // With the socket still open, the outcome of this handshake replaces the verdict from the
        // close status: success counts as an orderly end even if no normal closure was recorded
        // before.
        const auto handshake = co_await Try(socket->Close(token));
        if (!handshake) Log::Error(handshake.Error, "Closing socket unsuccessful (lost connection?), assume closed");
        endedInOrder = static_cast<bool>(handshake);
    }
    // Needed after a failed handshake and for a socket that was not open, where no handshake was
    // tried at all.
    socket->Abort();
    UpdateCommunicationState(endedInOrder ? CommunicationLayerState::Closed : CommunicationLayerState::LostConnection,
                             token);
    // Giving up on a socket that was still connecting counts as success for the caller, although
    // without a normal close status the state reported above is LostConnection.
    co_return endedInOrder || status.State == WebSocketState::Connecting;
}

void ClientWebSocketCommunicationLayer::UpdateCommunicationState(CommunicationLayerState state,
                                                                 const CancellationToken& token) const {
    // A callback that throws must not keep TryCloseConnection from returning its result.
    try {
        CommunicationLayerStateChanged(state, token);
    } catch (const std::exception& error) {
        Log::Error(error, "Error in CommunicationLayerStateChanged callback");
    }
}

}  // namespace Quorvel
