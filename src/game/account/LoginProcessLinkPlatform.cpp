/*
 * Ties a platform sign-in to the stored account, asking the player where the login server does not
 * link at once. The link obtained from the platform goes to the server, and the answer is judged
 * in a loop: success or malformed account data ends it, while the two answers that need the player
 * go to a resolver whose own answer is judged next. Questions to the player pass through one
 * helper that turns a dialog's two buttons into an awaited yes or no. The resulting token is
 * stored and then handed to the login provider.
 */
#include "framework/core/CommonLocator.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "game/account/AccountRecords.h"
#include "game/account/LoginProcess.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/dialogs/AccountDialogs.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

namespace {

using LocalizationExtensions::ToLocalized;

constexpr auto MISSING_TOKEN = "Missing login token";

// Dresses an account up as a successful answer although nothing was linked, so that the loop in
// LinkOrSwitchAccount ends and returns this account's token.
AccountAddLinkResponse KeepCurrent(const AccountLoginInfo& current) {
    return {AccountAddLinkResult::Success, current};
}

Ref<ADialogData> SwitchAccountDialog() {
    const auto data = Make<GoogleDialogData>();
    data->HeaderText = ToLocalized("UI/Message/SwitchAccountHeadline");
    data->InfoLabelText = ToLocalized("UI/Message/SwitchAccountHeader");
    data->ConfirmLabelText = ToLocalized("UI/Message/SwitchAccount");
    data->CancelLabelText = ToLocalized("UI/Buttons/Cancel");
    return data;
}

Ref<ADialogData> LogBackInDialog() {
    const auto data = Make<ChoiceDialogData>();
    data->HeaderText = ToLocalized("UI/Messages/ConfirmPlatformAccount");
    data->ConfirmLabelText = ToLocalized("Dialogs/LogBackIn/Confirm");
    data->CancelLabelText = ToLocalized("UI/Buttons/UseGuestAccount");
    return data;
}

Ref<ADialogData> LinkPromptDialog() {
    const auto data = Make<GoogleDialogData>();
    data->HeaderText = ToLocalized("UI/Message/LogInHeadline");
    data->InfoLabelText = ToLocalized("UI/Message/LogInHeader");
    data->ConfirmLabelText = ToLocalized("UI/Message/LoginGoogleButton");
    data->CancelLabelText = ToLocalized("UI/Message/LoginGuestButton");
    return data;
}

}  // namespace

// Needs a stored account token, because the link request names an existing account. When the
// sign-in fails or is cancelled no token comes back, and the provider keeps the login info it had.
Task<> LoginProcess::LinkPlatformAccount(CancellationToken token) {
    const auto account = CommonLocator::Get<IAccountManager>();
    if (!account->AccountLoginToken()) {
        throw InvalidOperationException(
            "Account login token is null. Ensure that you obtain it by calling LoginOrCreateGuestAccount");
    }
    const auto linked = co_await LinkAccountInternal(account, token);
    if (linked) account->GetLoginProvider()->SetLoginInfo(AccountLoginInfo::New(*linked));
}

Task<std::optional<AccountLoginToken>> LoginProcess::LinkAccountInternal(Ref<IAccountManager> account,
                                                                         CancellationToken token) {
    Log::Trace("Linking platform account");
    const auto link = co_await PlatformLogin(account);
    if (!link) co_return std::nullopt;

    const AccountLoginToken linked = co_await LinkOrSwitchAccount(account, *link, token);
    // Some resolvers have stored this token already. Storing it here covers the plain success too,
    // so preferences and returned token agree on every path.
    account->SetAccountLoginToken(linked);
    Log::Trace("Platform account linked successfully");
    co_return linked;
}

Task<AccountLoginToken> LoginProcess::LinkOrSwitchAccount(Ref<IAccountManager> account, AccountLink link,
                                                          CancellationToken token) {
    Log::Trace("Linking platform account");
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    const auto stored = account->AccountLoginToken();
    if (!stored) throw InvalidOperationException(MISSING_TOKEN);
    const AccountLoginInfo current = AccountLoginInfo::New(*stored);

    // The last field is false on this first try. ResolveConfirmInaccessibleGuestAccount repeats
    // the request with true once the player has agreed to switch.
    const AccountAddLinkRequest request{current, link, false};
    AccountAddLinkResponse answer = co_await proxy->LinkPlatformAccount(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountLinked(request, answer.Result, answer.LoginInfo);
    // Runs until an answer is final. For example, ConfirmInaccesibleGuestAccount opens the switch
    // dialog; if the player cancels, the answer becomes Success with the current account, and the
    // next round returns the current token. A cancelled token is noticed at the start of each
    // round, before the answer is used.
    while (true) {
        token.ThrowIfCancellationRequested();
        switch (answer.Result) {
            case AccountAddLinkResult::Success: co_return answer.LoginInfo->LoginToken;
            case AccountAddLinkResult::MalformedAccountInfo: {
                // The rejected token has to go first, since LoginOrCreateGuestAccount uses a
                // stored token before anything else. It leaves its new token in the account
                // manager, from where it is read back below.
                account->SetAccountLoginToken(std::nullopt);
                co_await LoginOrCreateGuestAccount(token);
                const auto created = account->AccountLoginToken();
                if (!created) throw InvalidOperationException("Malformed login token - failed to create new account");
                co_return *created;
            }
            case AccountAddLinkResult::ConfirmInaccesibleGuestAccount:
                answer = co_await ResolveConfirmInaccessibleGuestAccount(account, current, link, token);
                break;
            case AccountAddLinkResult::LoginAgain:
                answer = co_await ResolveLoginAgainError(account, current, token);
                break;
            default: throw ArgumentOutOfRangeException("result");
        }
    }
}

// Declining keeps the current account and sends nothing to the server. After agreement the
// server's answer is returned as it is, so one other than Success goes through the caller's loop
// again.
Task<AccountAddLinkResponse> LoginProcess::ResolveConfirmInaccessibleGuestAccount(Ref<IAccountManager> account,
                                                                                  AccountLoginInfo current,
                                                                                  AccountLink link,
                                                                                  CancellationToken token) {
    const bool switchAccount = co_await Show(SwitchAccountDialog(), token);
    if (!switchAccount) co_return KeepCurrent(current);

    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    const AccountAddLinkRequest request{current, link, true};
    if (const auto hub = AccountAnalytics()) hub->LogAccountSwitchConfirmation(request);
    const auto answer = co_await proxy->LinkPlatformAccount(request, token);
    if (answer.Result == AccountAddLinkResult::Success) {
        // The server login token belongs to the account being left. Without its removal the next
        // connection would not log in afresh for the account switched to.
        InvalidateLoginToken();
        account->SetAccountLoginToken(answer.LoginInfo->LoginToken);
        co_await CommonLocator::Get<IDialogManager>()->Show<ADialogBase>(
            Make<RestartMessageDialog::RestartMessageDialogData>());
    }
    co_return answer;
}

Task<AccountAddLinkResponse> LoginProcess::ResolveConfirmInaccessibleGuestAccountIos(Ref<IAccountManager> account,
                                                                                     AccountLoginInfo current,
                                                                                     AccountLink link,
                                                                                     CancellationToken token) {
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    const auto answer = co_await proxy->LinkPlatformAccount({current, link, true}, token);
    if (answer.Result == AccountAddLinkResult::Success) {
        InvalidateLoginToken();
        account->SetAccountLoginToken(answer.LoginInfo->LoginToken);
    }
    co_return answer;
}

// Has three ways out. Signing in again sends the new link and returns the server's answer; a
// sign-in that fails or is cancelled keeps the current account; choosing the guest button drops
// the stored token and goes through the normal login, whose account is returned as a success.
Task<AccountAddLinkResponse> LoginProcess::ResolveLoginAgainError(Ref<IAccountManager> account,
                                                                  AccountLoginInfo current, CancellationToken token) {
    const bool signInAgain = co_await Show(LogBackInDialog(), token);
    if (signInAgain) {
        const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
        const auto link = co_await PlatformLogin(account);
        if (!link) co_return KeepCurrent(current);
        co_return co_await proxy->LinkPlatformAccount({current, *link, true}, token);
    }

    // Dropped before the login, which would otherwise return the same token the server has just
    // asked to confirm.
    account->SetAccountLoginToken(std::nullopt);
    co_await LoginOrCreateGuestAccount(token);
    const auto created = account->AccountLoginToken();
    if (!created) throw InvalidOperationException("Could not create new guest account");
    co_return KeepCurrent(AccountLoginInfo::New(*created));
}

// Differs from CreateGuestAccount in that the request carries the platform link, and the answer is
// handed back unjudged: the caller must check the result and store the token itself.
Task<AccountCreateResponse> LoginProcess::ResolveConfirmExistingPlatformLogin(Ref<IAccountManager> account,
                                                                              CancellationToken token) {
    const auto link = co_await PlatformLogin(account);
    if (!link) {
        throw InvalidOperationException("Could not create new account - existing platform login was not confirmed");
    }
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    const std::string vendor = CommonLocator::Get<IGameContext>()->Vendor();
    const AccountCreateGuestRequest request{vendor, account->Plugin()->PlatformType(), link};
    const auto answer = co_await proxy->CreateGuestAccount(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountCreated(request, answer.Result, answer.LoginInfo);
    co_return answer;
}

Task<bool> LoginProcess::ShowAccountLinkPromptDialog(CancellationToken token) {
    AnalyticsLog::Event(0, "GoogleLoginWindowOpened", "System", {.V1 = 0});
    const bool signIn = co_await Show(LinkPromptDialog(), token);
    AnalyticsLog::Event(0, "GoogleLoginAccepted", "System", {.V1 = signIn ? 1 : 0});
    co_return signIn;
}

// Waits on a completion source that three parties can settle: the confirm action, the cancel
// action and the cancellation token. The first one wins and the Try calls let later ones pass
// without effect. Cancellation surfaces as an OperationCanceledException at the await, not as
// false.
Task<bool> LoginProcess::Show(Ref<ADialogData> dialogData, CancellationToken token) {
    const TaskCompletionSource<bool> answer;
    const auto cancellation = token.Register([answer] { answer.TrySetException(OperationCanceledException()); });
    // The dialog data may already carry actions of its own. They are kept and called before the
    // answer is set, so wrapping does not lose them.
    const auto confirm = dialogData->OnConfirmAction;
    const auto cancel = dialogData->OnCancelAction;
    dialogData->OnConfirmAction = [confirm, answer] {
        if (confirm) confirm();
        answer.TrySetResult(true);
    };
    dialogData->OnCancelAction = [cancel, answer] {
        if (cancel) cancel();
        answer.TrySetResult(false);
    };

    // Both actions must be in place before the dialog is shown, or an early press would leave the
    // wait below without an answer.
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    co_await dialogs->Show<ADialogBase>(dialogData);
    const bool choice = co_await answer.GetTask();
    dialogs->Hide();
    co_return choice;
}

}  // namespace Tarnwick
