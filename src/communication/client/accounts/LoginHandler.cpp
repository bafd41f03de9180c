#include "communication/client/accounts/LoginHandler.h"

#include "communication/client/IClientCommunicationLayer.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

std::optional<LoginResponse> HandleAdvancedAccountResponse(const AccountLoginInfo& info,
                                                           const AccountLoginResponse& response) {
    switch (response.Result) {
        case AccountLoginResult::Success:
            if (!response.LoginToken) throw NullReferenceException("The login answer holds no token");
            Log::Trace("Your public ID: " + response.LoginToken->PublicId);
            return response.LoginToken;
        case AccountLoginResult::MalformedLoginInfo:
            Log::Error(Format("Login failed due to malformed login info. {0}, {1}", info.VendorId, response.Result));
            return std::nullopt;
        case AccountLoginResult::LoginAgain: throw NotImplementedException("Temporarily disabled security checks");
        default: throw ArgumentOutOfRangeException("response");
    }
}

}  // namespace

void ILoginModelProvider::Reset() {
    // Both are replaced before anyone wakes, who might ask for them again.
    const auto oldProxy = std::exchange(loginProxy, {});
    const auto oldInfo = std::exchange(loginInfo, {});
    oldProxy.TrySetCanceled();
    oldInfo.TrySetCanceled();
}

LoginHandler::LoginHandler(Ref<IClientCommunicationLayer> communicationLayer, Ref<ILoginProxy> loginProxy,
                           Ref<ILoginModelProvider> loginProvider, std::string currentServerType)
    : communicationLayer(std::move(communicationLayer)),
      loginProxy(std::move(loginProxy)),
      loginProvider(std::move(loginProvider)),
      currentServerType(std::move(currentServerType)) {}

Task<bool> LoginHandler::Login(CancellationToken token) {
    if (LocalStorageHelper::LoginToken::TryGetValid(currentServerType)) {
        Log::Trace("Found valid login token");
        co_return true;
    }
    const auto response = co_await TryLogin(token);
    if (response) LocalStorageHelper::LoginToken::Store(currentServerType, response->AccessToken);
    co_return response.has_value();
}

Task<std::optional<LoginResponse>> LoginHandler::TryLogin(CancellationToken token) {
    Log::Trace("Missing token or expired, continue to login request");
    // A stop waits for this attempt, so it must be able to end the wait.
    const AccountLoginInfo info = co_await WithCancellation(loginProvider->GetLoginInfo(), token);

    auto response = co_await Try(loginProxy->Login({.LoginInfo = info}, token));
    if (response) co_return HandleAdvancedAccountResponse(info, response.Get());

    Log::Error(response.Error, "Login failed");
    co_return std::nullopt;
}

Task<ServerConnectionResult> LoginHandler::ConnectToServer(CancellationToken token) {
    const auto login = LocalStorageHelper::LoginToken::TryGetValid(currentServerType);
    if (!login) {
        Log::Trace("No valid login token found");
        co_return ServerConnectionResult{};
    }
    auto connection = co_await Try(communicationLayer->ConnectToServer(login->Token, token));
    if (!connection) {
        Log::Error(connection.Error, "Server connection failed");
        co_return ServerConnectionResult{};
    }
    const ServerConnectionResult& result = connection.Get();
    if (!result.isConnected && !result.errorMessage.empty()) Log::Error("Error message: " + result.errorMessage);
    co_return result;
}

void LoginHandler::InvalidateLogin() const {
    LocalStorageHelper::LoginToken::Remove(currentServerType);
}

}  // namespace Quorvel
