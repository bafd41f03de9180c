/*
 * Detaches the platform account from the player's account, and holds the platform sign-in step
 * that linking uses. Unlinking sends the stored token to the login server and replaces it with the
 * one in the answer, then signs the plug-in out and drops the server login token. The sign-in step
 * turns the plug-in's callback into an awaited result, reports it to analytics, and yields a link
 * only on success.
 */
#include "communication/ICommunicationHub.h"
#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/account/AccountRecords.h"
#include "game/account/LoginProcess.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "services/toasts/IToastManager.h"

namespace Tarnwick {

namespace {

// Limits the error text sent to analytics: a message of 200 characters is cut to its first 90, a
// shorter one goes out whole.
constexpr size_t MAX_REPORTED_ERROR = 90;

}  // namespace

Task<> LoginProcess::UnlinkPlatformAccount(CancellationToken token) {
    const auto account = CommonLocator::Get<IAccountManager>();
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    Log::Trace("Unlinking platform account. Plugin used: " + TypeOf(*account->Plugin()).Name());
    const auto stored = account->AccountLoginToken();
    if (!stored) throw InvalidOperationException("No stored login info found");

    const AccountLoginInfo request = AccountLoginInfo::New(*stored);
    const auto answer = co_await proxy->UnlinkPlatformAccount(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountUnlinked(request, answer.Result, answer.LoginInfo);
    switch (answer.Result) {
        case AccountUnlinkResult::Success:
            // The player goes on with the account in the answer, so its token replaces the stored
            // one instead of clearing it as ForgetAccount does.
            account->SetAccountLoginToken(answer.LoginInfo->LoginToken);
            co_await account->Plugin()->Logout();
            InvalidateLoginToken();
            Log::Trace("Success unlinking platform account");
            co_return;
        case AccountUnlinkResult::MalformedAccountInfo:
            // Without this the login below would find the rejected token and use it again.
            account->SetAccountLoginToken(std::nullopt);
            co_await LoginOrCreateGuestAccount(token);
            co_return;
        case AccountUnlinkResult::LoginAgain: throw NotImplementedException("Temporarily disabled security checks");
        default: throw ArgumentOutOfRangeException("result");
    }
}

// Touches only the entry of the current server type; tokens kept for other server types stay.
void LoginProcess::InvalidateLoginToken() {
    LocalStorageHelper::LoginToken::Remove(CurrentServerType());
}

// Callers see no difference between a cancelled and a failed sign-in, as both give no link. The
// player does: a failure shows an error toast, while a cancellation, being their own choice, stays
// silent.
Task<std::optional<AccountLink>> LoginProcess::PlatformLogin(Ref<IAccountManager> account) {
    const LoginResult result = co_await LoginAsync(account->Plugin());
    const std::string status(EnumName(result.Status));
    Log::Trace("LoginResult: " + status);
    switch (result.Status) {
        case LoginStatus::Success:
            LogLoginResult(false, status, result.AccountID, std::nullopt);
            co_return AccountLink(account->Plugin()->PlatformType(), result.AccountID.value_or(""));
        case LoginStatus::Canceled: LogLoginResult(false, status, std::nullopt, std::nullopt); co_return std::nullopt;
        case LoginStatus::Failed: break;
    }
    LogLoginResult(false, status, std::nullopt, result.Message.substr(0, MAX_REPORTED_ERROR));
    if (const auto toasts = CommonLocator::TryGet<IToastManager>())
        toasts->ShowToast("Errors/SomethingWentWrong", ToastType::Error, false);
    co_return std::nullopt;
}

Task<LoginResult> LoginProcess::LoginAsync(Ref<IPluginWrap> plugin) {
    co_await SwitchToMainThread();
    // Ends an earlier platform session before the new sign-in. Whether the plug-in confirmed it is
    // not looked at, so a false answer does not stop the login.
    co_await plugin->Logout();
    // Holds the outcome until it is awaited. The callback may run before Login returns, as
    // UnavailablePluginWrap's does, and the result is still there afterwards.
    const TaskCompletionSource<LoginResult> outcome;
    const std::string pluginName = TypeOf(*plugin).Name();
    plugin->Login([outcome, pluginName](LoginStatus status, std::string text) {
        const std::string tail =
            "status : " + std::string(EnumName(status)) + "\nmessage : " + text + "\nplugin used: " + pluginName;
        if (status == LoginStatus::Canceled) {
            Log::Debug("onCompleted with CANCELLED LOGIN:\n " + tail);
            outcome.TrySetResult({LoginStatus::Canceled, text, std::nullopt});
        } else if (status != LoginStatus::Success || text.find("statusCode=10") != std::string::npos) {
            // Reached by a Success status too when its text contains "statusCode=10". Such text is
            // an error message and not an account id, so it must not become a link.
            const std::string failed = "onCompleted with FAILED LOGIN:\n " + tail;
            DeviceOffersSignIn() ? Log::Error(failed) : Log::Warning(failed);
            outcome.TrySetResult({LoginStatus::Failed, text, std::nullopt});
        } else {
            // The platform id alone proves the account in the account calls, so it stays out of the log.
            Log::Debug("onCompleted with SUCCESS LOGIN:\nplugin used: " + pluginName);
            // On success the text is the platform account id. It is passed on as AccountID, from
            // which PlatformLogin builds the link.
            outcome.TrySetResult({LoginStatus::Success, text, text});
        }
    });
    co_return co_await outcome.GetTask();
}

}  // namespace Tarnwick
