// What stands in for the network when the server runs in-process. Frames cross as bytes, so that the two sides never
// share a record, and every account call succeeds at once.
#pragma once

#include "communication/client/IClientCommunicationLayer.h"
#include "communication/client/accounts/LoginProxy.h"
#include "communication/client/development/ALocalDevelopmentServer.h"

namespace Quorvel {

class DevelopmentCommunicationLayer final : public IClientCommunicationLayer {
public:
    explicit DevelopmentCommunicationLayer(Ref<ALocalDevelopmentServer> server)
        : developmentServer(std::move(server)) {}

    Task<JsonValue> SendAccountRequest(RestMethod method, std::string path, JsonValue request,
                                       CancellationToken token) override;
    Task<std::optional<MaintenanceLog>> SendMaintenanceRequest(CancellationToken token) override;
    Task<ServerConnectionResult> ConnectToServer(std::string loginToken, CancellationToken token) override;
    Task<> StartListening(CancellationToken) override { return CompletedTask(); }
    Task<bool> TryCloseConnection(CancellationToken token) override;
    Task<bool> SendRequest(Ref<BinaryRequest> request, CancellationToken token) override;

private:
    /// The answer to a request whose sender gave up while the server ran it, as a reload stops the connection while
    /// the action's tables are being written. The sender's facade sends the same request again over the next
    /// connection, which takes this answer instead of running the action a second time.
    struct Unclaimed {
        uint8_t Service = 0;
        uint8_t Action = 0;
        CommunicationMessageFormat Format = CommunicationMessageFormat::None;
        ByteArray Message;
        ByteArray Answer;
        /// Unscaled seconds of the frame loop.
        float GivenUpAt = 0;
    };

    struct Served {
        ByteArray Bytes;
        /// The answer's message, when it was read off the main thread.
        Ref<Object> ReadAhead;
    };

    Task<Served> Serve(ByteArray requestBytes, const TypeInfo* answerType);
    /// Keeps the answer to a request given up while the server ran it; false, as the send failed.
    bool KeepUnclaimed(const BinaryRequest& request, ByteArray answer);
    /// Takes out the unclaimed answer to a request the same as this one, if there is one.
    std::optional<ByteArray> Claim(const BinaryRequest& request, ByteSpan requestBytes);

    const Ref<ALocalDevelopmentServer> developmentServer;
    bool initialized = false;
    std::vector<Unclaimed> unclaimed;
    /// Answers reach the client in the order their requests were sent, as over one connection, whichever the server
    /// or its reading finished first. Each send takes a turn as it is called and passes it on once its answer has been
    /// handed on or it has given up, in whatever way; this is the turn of the latest send.
    Task<> lastTurn;
};

class DevelopmentLoginProxy final : public ILoginProxy {
public:
    static constexpr std::string_view DummyPublicId = "offline_account";

    /// The payload of a web token that is valid from the beginning of time to its end.
    static std::string GetDummyPayloadBase64();
    static AccountLoginInfo GetDummyAccountInfo();

    Task<AccountLoginResponse> Login(AccountLoginRequest, CancellationToken) override;
    Task<AccountUpgradeResponse> UpgradeToAdvancedLogin(AccountUpgradeRequest, CancellationToken) override;
    Task<AccountCreateResponse> CreateGuestAccount(AccountCreateGuestRequest, CancellationToken) override;
    Task<AccountAddLinkResponse> LinkPlatformAccount(AccountAddLinkRequest, CancellationToken) override;
    Task<AccountUnlinkResponse> UnlinkPlatformAccount(AccountLoginInfo, CancellationToken) override;
    Task<AccountForgetResponse> ForgetAccount(AccountLoginInfo, CancellationToken) override;
};

}  // namespace Quorvel
