// The transport to a remote game server: one websocket that carries a frame in each binary message, and HTTP for the
// account calls and the maintenance query.
#pragma once

#include "communication/client/IClientCommunicationLayer.h"
#include "communication/client/accounts/AccountMessages.h"
#include "runtime/AsyncLock.h"
#include "runtime/network/WebSocket.h"

namespace Quorvel {

struct ClientCommunicationOptions {
    /// The websocket. Its host also names the server to the maintenance service.
    std::optional<Uri> ApiUrl;
    /// Its last segment is kept only if it ends in "/".
    std::optional<Uri> LoginUrl;
    /// The only one that may be absent.
    std::optional<Uri> MaintenanceUrl;
};

class ClientWebSocketCommunicationLayer final : public IClientCommunicationLayer {
public:
    explicit ClientWebSocketCommunicationLayer(ClientCommunicationOptions options);

    Task<JsonValue> SendAccountRequest(RestMethod method, std::string path, JsonValue request,
                                       CancellationToken token) override;
    Task<LoginResponse> SendLoginRequest(JsonValue request, CancellationToken token);
    Task<std::optional<MaintenanceLog>> SendMaintenanceRequest(CancellationToken token) override;

    Task<ServerConnectionResult> ConnectToServer(std::string loginToken, CancellationToken token) override;
    Task<> StartListening(CancellationToken token) override;
    Task<bool> TryCloseConnection(CancellationToken token) override;
    Task<bool> SendRequest(Ref<BinaryRequest> request, CancellationToken token) override;

private:
    Task<> HandleFrame(ByteArray bytes);
    void UpdateCommunicationState(CommunicationLayerState state, const CancellationToken& token) const;

    const ClientCommunicationOptions options;
    /// From ConnectToServer, even a failed one, until the first close takes it.
    Ref<WebSocket> socketClient;
    AsyncLock sendLock;
};

}  // namespace Quorvel
