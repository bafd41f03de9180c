// The six calls of the account service.
#pragma once

#include "communication/client/accounts/AccountMessages.h"
#include "runtime/Task.h"

namespace Quorvel {

class IClientCommunicationLayer;

class ILoginProxy : public virtual Object {
public:
    virtual Task<AccountLoginResponse> Login(AccountLoginRequest request, CancellationToken token) = 0;
    virtual Task<AccountUpgradeResponse> UpgradeToAdvancedLogin(AccountUpgradeRequest request,
                                                                CancellationToken token) = 0;
    virtual Task<AccountCreateResponse> CreateGuestAccount(AccountCreateGuestRequest request,
                                                           CancellationToken token) = 0;
    virtual Task<AccountAddLinkResponse> LinkPlatformAccount(AccountAddLinkRequest request,
                                                             CancellationToken token) = 0;
    virtual Task<AccountUnlinkResponse> UnlinkPlatformAccount(AccountLoginInfo request, CancellationToken token) = 0;
    virtual Task<AccountForgetResponse> ForgetAccount(AccountLoginInfo request, CancellationToken token) = 0;
};

class LoginProxy final : public ILoginProxy {
public:
    explicit LoginProxy(Ref<IClientCommunicationLayer> layer) : communicationLayer(std::move(layer)) {}

    Task<AccountLoginResponse> Login(AccountLoginRequest request, CancellationToken token) override;
    Task<AccountUpgradeResponse> UpgradeToAdvancedLogin(AccountUpgradeRequest request,
                                                        CancellationToken token) override;
    Task<AccountCreateResponse> CreateGuestAccount(AccountCreateGuestRequest request, CancellationToken token) override;
    Task<AccountAddLinkResponse> LinkPlatformAccount(AccountAddLinkRequest request, CancellationToken token) override;
    Task<AccountUnlinkResponse> UnlinkPlatformAccount(AccountLoginInfo request, CancellationToken token) override;
    Task<AccountForgetResponse> ForgetAccount(AccountLoginInfo request, CancellationToken token) override;

private:
    const Ref<IClientCommunicationLayer> communicationLayer;
};

}  // namespace Quorvel
