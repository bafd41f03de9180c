/*
 * Has the login server forget the stored account, then clears what the device keeps of it. The
 * stored token names the account in the request, so it stays in place until the answer is known.
 * Success ends in a reload of the game, malformed account data in a new login.
 */
#include "framework/core/CommonLocator.h"
#include "framework/core/IManager.h"
#include "framework/logging/Log.h"
#include "game/account/AccountRecords.h"
#include "game/account/LoginProcess.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

Task<> LoginProcess::ForgetAccount(CancellationToken token) {
    const auto account = CommonLocator::Get<IAccountManager>();
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    Log::Trace("Forgetting platform account. Plugin used: " + TypeOf(*account->Plugin()).Name());
    const auto stored = account->AccountLoginToken();
    if (!stored) throw InvalidOperationException("No stored login info found");

    const AccountLoginInfo request = AccountLoginInfo::New(*stored);
    const auto answer = co_await proxy->ForgetAccount(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountForgotten(request, answer.Result);
    switch (answer.Result) {
        case AccountForgetResult::Success:
            account->SetAccountLoginToken(std::nullopt);
            co_await account->Plugin()->Logout();
            InvalidateLoginToken();
            // Started without waiting, and only after both the account token and the server login
            // token are gone, so the reloaded game finds neither.
            if (const auto reloader = CommonLocator::TryGet<IGameReloader>()) reloader->Reload().Forget();
            Log::Trace("Success forgetting platform account");
            co_return;
        case AccountForgetResult::MalformedAccountInfo:
            // Cleared first, or the login below would pick the rejected token up again.
            account->SetAccountLoginToken(std::nullopt);
            co_await LoginOrCreateGuestAccount(token);
            co_return;
        case AccountForgetResult::LoginAgain: throw NotImplementedException("Temporarily disabled security checks");
        default: throw ArgumentOutOfRangeException("result");
    }
}

}  // namespace Tarnwick
