// Every account flow of the client: the login at each start, and linking, unlinking and forgetting a platform
// account. Flows raise their errors to the caller and never retry; they remember nothing but what the preferences
// and the login-model provider hold. All run on the main thread.
#pragma once

#include <optional>

#include "game/account/AccountManager.h"
#include "runtime/Task.h"
#include "ui/elements/Dialogs.h"

namespace Tarnwick {

class LoginProcess {
public:
    /// Stores the account token to use (the stored one, an upgraded old login, or a new guest account) and hands
    /// its login info to the provider, which releases the connection's server login.
    static Task<> LoginOrCreateGuestAccount(CancellationToken token);

    /// Ties a platform account to the player's account; the player may be asked to switch to the account that
    /// already owns it, or to sign in again.
    static Task<> LinkPlatformAccount(CancellationToken token);
    static Task<> UnlinkPlatformAccount(CancellationToken token);
    /// Also reloads the game on success.
    static Task<> ForgetAccount(CancellationToken token);

    /// One sign-in with the platform: its link, or none when it failed or was cancelled.
    static Task<std::optional<AccountLink>> PlatformLogin(Ref<IAccountManager> account);
    /// Removes the stored server login token, so that the next connection logs in afresh.
    static void InvalidateLoginToken();
    /// Asks whether to sign in with the platform; true when the player chose to.
    static Task<bool> ShowAccountLinkPromptDialog(CancellationToken token);
    /// Signs in with the platform and makes a new account for that login. No flow of the game uses it.
    static Task<AccountCreateResponse> ResolveConfirmExistingPlatformLogin(Ref<IAccountManager> account,
                                                                           CancellationToken token);

private:
    static Task<std::optional<AccountLoginToken>> TryUsePersistedLoginInfo(Ref<IAccountManager> account);
    static Task<std::optional<AccountLoginToken>> TryUpgradeToAdvancedLogin(Ref<IAccountManager> account,
                                                                            CancellationToken token);
    static Task<AccountLoginToken> CreateGuestAccount(Ref<IAccountManager> account, CancellationToken token);
    static Task<> LoginOrCreateGuestAccountInternal(Ref<IAccountManager> account, CancellationToken token);
    static Task<LoginResult> LoginAsync(Ref<IPluginWrap> plugin);

    static Task<std::optional<AccountLoginToken>> LinkAccountInternal(Ref<IAccountManager> account,
                                                                      CancellationToken token);
    static Task<AccountLoginToken> LinkOrSwitchAccount(Ref<IAccountManager> account, AccountLink link,
                                                       CancellationToken token);
    static Task<AccountAddLinkResponse> ResolveConfirmInaccessibleGuestAccount(Ref<IAccountManager> account,
                                                                               AccountLoginInfo current,
                                                                               AccountLink link,
                                                                               CancellationToken token);
    /// The same without asking: the switch is made at once.
    static Task<AccountAddLinkResponse> ResolveConfirmInaccessibleGuestAccountIos(Ref<IAccountManager> account,
                                                                                  AccountLoginInfo current,
                                                                                  AccountLink link,
                                                                                  CancellationToken token);
    static Task<AccountAddLinkResponse> ResolveLoginAgainError(Ref<IAccountManager> account, AccountLoginInfo current,
                                                               CancellationToken token);
    /// Shows the dialog and waits for the player's choice: true for confirm. The dialog is hidden afterwards.
    static Task<bool> Show(Ref<ADialogData> dialogData, CancellationToken token);
};

}  // namespace Tarnwick
