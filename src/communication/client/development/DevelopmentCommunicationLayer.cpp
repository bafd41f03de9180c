#include "communication/client/development/DevelopmentCommunicationLayer.h"

#include <algorithm>

#include "framework/serialization/pooled_streams/StreamBuilders.h"
#include "platform/scene/Clock.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

constexpr const char* PlaceholderToken = "dummy_token";
constexpr const char* PlaceholderWord = "dummy";

/// A facade sends a request again within seconds of the connection's return; a later one is the player's own.
constexpr float UnclaimedSeconds = 30;
/// More requests than this are never under way at once.
constexpr size_t MostUnclaimed = 16;

bool IsSameRequest(const BinaryRequest& request, uint8_t service, uint8_t action, CommunicationMessageFormat format,
                   const ByteArray& message) {
    return request.Service == service && request.Action == action && request.Format == format &&
           request.Message == message;
}

/// Passes a turn on once every earlier one has been: a send that gives up may not let a later answer overtake an
/// earlier one that is still to come.
void PassAfter(const Task<>& before, const TaskCompletionSource<>& passed) {
    if (before.IsCompleted()) {
        passed.TrySetResult();
        return;
    }
    before.OnCompleted([passed] { passed.TrySetResult(); });
}

/// A send's turn, passed on however the send ends: answered, failed, given up or dropped with its coroutine.
struct Turn {
    explicit Turn(Task<> before) : Before(std::move(before)) {}
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() { PassAfter(Before, Passed); }

    const Task<> Before;
    const TaskCompletionSource<> Passed;
};

}  // namespace

Task<JsonValue> DevelopmentCommunicationLayer::SendAccountRequest(RestMethod, std::string path, JsonValue,
                                                                  CancellationToken) {
    const LoginResponse login{PlaceholderToken, PlaceholderWord};
    if (path.ends_with("/login")) co_return ToJsonValue(login);
    if (path.ends_with("/login/v2")) co_return ToJsonValue(AccountLoginResponse{AccountLoginResult::Success, login});
    co_return nullptr;
}

Task<std::optional<MaintenanceLog>> DevelopmentCommunicationLayer::SendMaintenanceRequest(CancellationToken) {
    co_return std::nullopt;
}

Task<ServerConnectionResult> DevelopmentCommunicationLayer::ConnectToServer(std::string, CancellationToken) {
    if (!initialized) {
        const CommunicationReturnStatus status = co_await developmentServer->Initialize();
        // The server is in this process: what failed it would fail it again, however often it were asked, unless
        // the failure passes by itself.
        if (!status.isOk && status.isTransient) co_return ServerConnectionResult::Busy(status.message);
        if (!status.isOk) co_return ServerConnectionResult::Refused(status.message);
        initialized = true;
    }
    co_return ServerConnectionResult::Ok();
}

Task<bool> DevelopmentCommunicationLayer::TryCloseConnection(CancellationToken token) {
    CommunicationLayerStateChanged(CommunicationLayerState::Closed, token);
    co_return true;
}

Task<bool> DevelopmentCommunicationLayer::SendRequest(Ref<BinaryRequest> request, CancellationToken token) {
    // Taken in the call, before any wait, so that the turns follow the order of sending.
    const Turn turn(lastTurn);
    lastTurn = turn.Passed.GetTask();
    // Given up, by a stop or a time limit: those sent after it must not wait for an answer that nobody takes.
    const CancellationRegistration givenUp =
        token.Register([before = turn.Before, passed = turn.Passed] { PassAfter(before, passed); });

    ByteArray requestBytes = request->GetBytes();
    // As over a network, the server takes the request in a later step of the main thread, and its answer reaches the
    // client in a frame after the one in which the server ran: the sender's frame, the action's and the answer's
    // consumers each pay for their own part.
    co_await Yield();
    // Given up before the server took it, by a stop or a reload: its sender has been told that it failed, and the
    // action must not run behind its back, granting or spending what the client never learns of.
    if (token.IsCancellationRequested()) co_return false;
    const int servedIn = FrameTime::FrameCount();
    Served served;
    if (std::optional<ByteArray> claimed = Claim(*request, requestBytes)) {
        served.Bytes = std::move(*claimed);
    } else {
        served = co_await Serve(std::move(requestBytes), request->AnswerType);
    }
    if (!token.IsCancellationRequested()) {
        if (FrameTime::FrameCount() == servedIn) co_await Yield();
        if (!turn.Before.IsCompleted()) co_await Try(WithCancellation(turn.Before, token));
    }
    if (token.IsCancellationRequested()) co_return KeepUnclaimed(*request, std::move(served.Bytes));
    const auto response = BinaryResponse::FromBytes(served.Bytes);
    response->ReadAhead = std::move(served.ReadAhead);
    // Passed on once the handlers have taken the answer, not once they have done with it: one of them may wait for a
    // later answer.
    const Task<> delivered = Deliver(response);
    turn.Passed.TrySetResult();
    co_await delivered;
    co_return true;
}

bool DevelopmentCommunicationLayer::KeepUnclaimed(const BinaryRequest& request, ByteArray answer) {
    // The hub drops whatever answer comes, and the facade sends the request again. An action that failed changed
    // nothing, and may run again.
    if (!BinaryResponse::FromBytes(answer)->IsOkResponse()) return false;
    if (unclaimed.size() == MostUnclaimed) unclaimed.erase(unclaimed.begin());
    unclaimed.push_back({request.Service, request.Action, request.Format, request.Message, std::move(answer),
                         FrameTime::UnscaledNow()});
    return false;
}

std::optional<ByteArray> DevelopmentCommunicationLayer::Claim(const BinaryRequest& request, ByteSpan requestBytes) {
    const float now = FrameTime::UnscaledNow();
    std::erase_if(unclaimed, [now](const Unclaimed& kept) { return now - kept.GivenUpAt > UnclaimedSeconds; });
    const auto kept = std::ranges::find_if(unclaimed, [&request](const Unclaimed& kept) {
        return IsSameRequest(request, kept.Service, kept.Action, kept.Format, kept.Message);
    });
    if (kept == unclaimed.end()) return std::nullopt;

    // Answered as the server would answer it now: under this request's id, taken and sent at this moment.
    const auto taken = BinaryRequest::FromBytes(requestBytes);
    const auto answer = BinaryResponse::FromBytes(kept->Answer);
    answer->RequestId = taken->RequestId;
    answer->ReceivedTimestamp = taken->ReceivedTimestamp;
    answer->SentTimestamp = UnixTimestamp::UnixEpoch;
    unclaimed.erase(kept);
    return answer->GetBytes();
}

Task<DevelopmentCommunicationLayer::Served> DevelopmentCommunicationLayer::Serve(ByteArray requestBytes,
                                                                                 const TypeInfo* answerType) {
    const auto request = BinaryRequest::FromBytes(requestBytes);
    Served served;
    try {
        served.Bytes = (co_await developmentServer->ReceiveMessage(request))->GetBytes();
    } catch (const std::exception& error) {
        // A failed send would be repeated, and with it whatever the action had granted before it broke.
        LogManager::GetLogger<DevelopmentCommunicationLayer>().Error(
            std::current_exception(), "Action {Request} failed", request->ToShortString());
        co_return Served{BinaryResponse::Error(request, ErrorModel::New(error.what()))->GetBytes(), nullptr};
    }
    // The answer is read from its bytes on a worker, as a network layer reads what it received, so that the frame
    // that takes it only hands it on. What cannot be read here is read, and reported, there.
    if (!answerType) co_return served;
    co_await SwitchToThreadPool();
    try {
        const auto answer = BinaryResponse::FromBytes(served.Bytes);
        if (answer->IsOkResponse()) served.ReadAhead = SerializationTools::GetMessage(*answer, *answerType);
    } catch (const std::exception&) {
        served.ReadAhead = nullptr;
    }
    co_return served;
}

std::string DevelopmentLoginProxy::GetDummyPayloadBase64() {
    JsonValue claims;
    claims.Set("exp", DateTime::MaxValue.ToUnixSeconds());
    claims.Set("nbf", DateTime::MinValue.ToUnixSeconds());
    claims.Set("unique_name", DummyPublicId);
    return ReadStreamBuilder::FromWriter([&claims](WriteStreamBuilder& text) { text.Base64().WriteJson(claims); })
        .ReadString();
}

AccountLoginInfo DevelopmentLoginProxy::GetDummyAccountInfo() {
    return AccountLoginInfo::New({.Token = PlaceholderWord});
}

Task<AccountLoginResponse> DevelopmentLoginProxy::Login(AccountLoginRequest, CancellationToken) {
    const LoginResponse login{"." + GetDummyPayloadBase64() + ".", std::string(DummyPublicId)};
    co_return {AccountLoginResult::Success, login};
}

Task<AccountUpgradeResponse> DevelopmentLoginProxy::UpgradeToAdvancedLogin(AccountUpgradeRequest, CancellationToken) {
    co_return {AccountUpgradeResult::Success, GetDummyAccountInfo()};
}

Task<AccountCreateResponse> DevelopmentLoginProxy::CreateGuestAccount(AccountCreateGuestRequest, CancellationToken) {
    co_return {AccountCreateResult::Success, GetDummyAccountInfo()};
}

Task<AccountAddLinkResponse> DevelopmentLoginProxy::LinkPlatformAccount(AccountAddLinkRequest, CancellationToken) {
    co_return {AccountAddLinkResult::Success, GetDummyAccountInfo()};
}

Task<AccountUnlinkResponse> DevelopmentLoginProxy::UnlinkPlatformAccount(AccountLoginInfo, CancellationToken) {
    co_return {AccountUnlinkResult::Success, GetDummyAccountInfo()};
}

Task<AccountForgetResponse> DevelopmentLoginProxy::ForgetAccount(AccountLoginInfo, CancellationToken) {
    co_return {AccountForgetResult::Success};
}

}  // namespace Quorvel
