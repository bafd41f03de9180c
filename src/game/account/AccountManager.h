// The client's account state: the stored account login token, the platform sign-in plug-in, the login-model provider
// and the login that earlier versions kept. A manager of the root; the account flows reach it as IAccountManager.
#pragma once

#include <optional>

#include "communication/client/Managers.h"
#include "communication/client/accounts/LoginHandler.h"
#include "framework/core/IManager.h"
#include "game/account/IPluginWrap.h"

namespace Tarnwick {

/// Hands the login info and the login proxy to whoever waits for them. The scene holds one, which the server manager
/// starts the connection with and the account flows give the login info to.
class TWLoginProvider final : public ALoginModelProvider {
public:
    static void Describe(TypeBuilder<TWLoginProvider> type);
};

class IAccountManager : public virtual Object {
public:
    /// Of the current server type; read from the preferences at each call.
    virtual std::optional<AccountLoginToken> AccountLoginToken() const = 0;
    /// None removes the stored one and keeps the device key.
    virtual void SetAccountLoginToken(const std::optional<Quorvel::AccountLoginToken>& token) = 0;
    virtual Ref<IPluginWrap> Plugin() const = 0;
    virtual Ref<TWLoginProvider> GetLoginProvider() const = 0;
    virtual OldPersistedPlatformData OldPersistedPlatformData() const = 0;

    bool IsLoggedIn() const {
        const auto token = AccountLoginToken();
        return token && token->HasPlatformLogin;
    }
    bool IsForgot() const { return false; }
    bool HasAccountId() const { return false; }
};

class AccountManager final : public IAccountManager, public IManager {
public:
    explicit AccountManager(Ref<TWLoginProvider> loginModelProvider, Ref<IPluginWrap> plugin = nullptr);

    /// Registers itself and readies the plug-in, whose failure only makes later sign-ins fail.
    Task<> Initialize() override;

    std::optional<Quorvel::AccountLoginToken> AccountLoginToken() const override;
    void SetAccountLoginToken(const std::optional<Quorvel::AccountLoginToken>& token) override;
    Ref<IPluginWrap> Plugin() const override { return pluginWrap; }
    Ref<TWLoginProvider> GetLoginProvider() const override { return loginModelProvider; }
    Tarnwick::OldPersistedPlatformData OldPersistedPlatformData() const override;

private:
    const Ref<TWLoginProvider> loginModelProvider;
    Ref<IPluginWrap> pluginWrap;
};

}  // namespace Tarnwick
