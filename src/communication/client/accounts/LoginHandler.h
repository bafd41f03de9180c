// The login step of each connection attempt, and the place where it meets the game's account flows.
#pragma once

#include "communication/client/IClientCommunicationLayer.h"
#include "communication/client/accounts/LoginProxy.h"

namespace Quorvel {

/// The hub hands in its login proxy, with which the account flows find out who plays; they hand back the login info.
/// Each holds for one start of the hub, and the first value given wins.
class ILoginModelProvider : public virtual Object {
public:
    /// Those who wait for either see a cancellation.
    void Reset();

    Task<AccountLoginInfo> GetLoginInfo() const { return loginInfo.GetTask(); }
    void SetLoginInfo(AccountLoginInfo info) { loginInfo.TrySetResult(std::move(info)); }
    Task<Ref<ILoginProxy>> GetLoginProxy() const { return loginProxy.GetTask(); }
    void SetLoginProxy(Ref<ILoginProxy> proxy) { loginProxy.TrySetResult(std::move(proxy)); }

private:
    TaskCompletionSource<AccountLoginInfo> loginInfo;
    TaskCompletionSource<Ref<ILoginProxy>> loginProxy;
};

/// Lives for one start of the hub. It never retries, and all its state is the stored login token.
class LoginHandler final : public Object {
public:
    LoginHandler(Ref<IClientCommunicationLayer> communicationLayer, Ref<ILoginProxy> loginProxy,
                 Ref<ILoginModelProvider> loginProvider, std::string currentServerType);

    /// True once a login token is stored.
    Task<bool> Login(CancellationToken token);
    /// Not connected, with no message, when there is no valid token or the layer failed.
    Task<ServerConnectionResult> ConnectToServer(CancellationToken token);
    void InvalidateLogin() const;

private:
    Task<std::optional<LoginResponse>> TryLogin(CancellationToken token);

    const Ref<IClientCommunicationLayer> communicationLayer;
    const Ref<ILoginProxy> loginProxy;
    const Ref<ILoginModelProvider> loginProvider;
    const std::string currentServerType;
};
using ILoginHandler = LoginHandler;

}  // namespace Quorvel
