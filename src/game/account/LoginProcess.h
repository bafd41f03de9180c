// Every account flow of the client: the login at each start, and linking, unlinking and forgetting a platform
// account. Flows raise their errors to the caller and never retry; they remember nothing but what the preferences
// and the login-model provider hold. All run on the main thread.
#pragma once

#include <optional>

#include "game/account/AccountManager.h"
#include "runtime/Task.h"

namespace Tarnwick {

class LoginProcess {
public:
    /// Stores the account token to use (the stored one, an upgraded old login, or a new guest account) and hands
    /// its login info to the provider, which releases the connection's server login.
    static Task<> LoginOrCreateGuestAccount(CancellationToken token);

    static Task<> UnlinkPlatformAccount(CancellationToken token);
    /// Also reloads the game on success.
    static Task<> ForgetAccount(CancellationToken token);

    /// One sign-in with the platform: its link, or none when it failed or was cancelled.
    static Task<std::optional<AccountLink>> PlatformLogin(Ref<IAccountManager> account);
    /// Removes the stored server login token, so that the next connection logs in afresh.
    static void InvalidateLoginToken();

private:
    static Task<std::optional<AccountLoginToken>> TryUsePersistedLoginInfo(Ref<IAccountManager> account);
    static Task<std::optional<AccountLoginToken>> TryUpgradeToAdvancedLogin(Ref<IAccountManager> account,
                                                                            CancellationToken token);
    static Task<AccountLoginToken> CreateGuestAccount(Ref<IAccountManager> account, CancellationToken token);
    static Task<> LoginOrCreateGuestAccountInternal(Ref<IAccountManager> account, CancellationToken token);
    static Task<LoginResult> LoginAsync(Ref<IPluginWrap> plugin);
};

}  // namespace Tarnwick
