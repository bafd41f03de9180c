// The transport beneath the hub: a websocket with the account calls beside it, or the in-process server.
// It belongs to the main thread, and raises its events there.
#pragma once

#include "communication/CommunicationState.h"
#include "communication/frames/Frames.h"
#include "framework/net/RestMethod.h"
#include "runtime/Event.h"
#include "runtime/JsonValue.h"
#include "runtime/Task.h"

namespace Quorvel {

enum class CommunicationLayerState : int32_t { LostConnection, Closed };
ENUM_NAMES(CommunicationLayerState, LostConnection, Closed);

struct ServerConnectionResult {
    static ServerConnectionResult Ok() { return Status(200); }
    static ServerConnectionResult Error(std::string message) { return Status(0, std::move(message)); }
    /// No later attempt could succeed as things stand (a damaged file, a folder in use): the hub stops trying and
    /// tells the player the message.
    static ServerConnectionResult Refused(std::string message) {
        ServerConnectionResult result = Error(std::move(message));
        result.isRefused = true;
        return result;
    }
    /// The server is there but cannot serve yet, and says why: the hub tries again and tells the player meanwhile.
    static ServerConnectionResult Busy(std::string message) {
        ServerConnectionResult result = Error(std::move(message));
        result.isBusy = true;
        return result;
    }
    static ServerConnectionResult Status(int32_t status, std::string message = {}) {
        return {status >= 100 && status < 400, status, std::move(message)};
    }

    bool isConnected = false;
    /// In the manner of HTTP; 0 when there is none.
    int32_t statusCode = 0;
    std::string errorMessage;
    bool isRefused = false;
    bool isBusy = false;
};

class IClientCommunicationLayer : public virtual Object {
public:
    /// `path` is relative to the login address. A null request sends no body. It needs no connection.
    virtual Task<JsonValue> SendAccountRequest(RestMethod method, std::string path, JsonValue request,
                                               CancellationToken token) = 0;
    /// None when no maintenance is planned. It needs no connection.
    virtual Task<std::optional<MaintenanceLog>> SendMaintenanceRequest(CancellationToken token) = 0;

    virtual Task<ServerConnectionResult> ConnectToServer(std::string loginToken, CancellationToken token) = 0;
    /// Hands on the frames that arrive, one at a time, until the connection ends.
    virtual Task<> StartListening(CancellationToken token) = 0;
    /// True when the connection ended in order.
    virtual Task<bool> TryCloseConnection(CancellationToken token) = 0;
    /// False when the frame did not go out.
    virtual Task<bool> SendRequest(Ref<BinaryRequest> request, CancellationToken token) = 0;

    Multicast<Task<>(Ref<BinaryResponse>)> MessageReceived;
    Multicast<Task<>(Ref<BinaryResponse>)> ErrorMessageReceived;
    /// Raised once for each connection, as it ends.
    Event<CommunicationLayerState, CancellationToken> CommunicationLayerStateChanged;

protected:
    /// Raises the event that the frame's code calls for.
    Task<> Deliver(const Ref<BinaryResponse>& response) const {
        return WhenAll((response->IsOkResponse() ? MessageReceived : ErrorMessageReceived).Collect(response));
    }
};

}  // namespace Quorvel
