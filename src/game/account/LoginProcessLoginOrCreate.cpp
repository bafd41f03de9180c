/*
 * Settles which account the client plays with, trying three sources in order: the stored token, an
 * upgrade of a login in the old form, and a new guest account. A later source is tried only when
 * the earlier ones gave no token. The upgrade and the creation each ask the login server through
 * the provider's proxy. Whatever token results is stored first and then given to the provider as
 * login info.
 */
#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/Principal.h"
#include "framework/logging/Log.h"
#include "game/account/AccountRecords.h"
#include "game/account/LoginProcess.h"
#include "game/analytics/AnalyticsHubManager.h"

namespace Tarnwick {

namespace {

constexpr auto SECURITY_CHECKS_DISABLED = "Temporarily disabled security checks";
constexpr auto GUEST_PLATFORM = "Quorvel";

std::string VendorId() {
    return CommonLocator::Get<IGameContext>()->Vendor();
}

}  // namespace

Task<> LoginProcess::LoginOrCreateGuestAccount(CancellationToken token) {
    co_await LoginOrCreateGuestAccountInternal(CommonLocator::Get<IAccountManager>(), token);
}

Task<> LoginProcess::LoginOrCreateGuestAccountInternal(Ref<IAccountManager> account, CancellationToken token) {
    auto loginToken = co_await TryUsePersistedLoginInfo(account);
    if (!loginToken) loginToken = co_await TryUpgradeToAdvancedLogin(account, token);
    if (!loginToken) loginToken = co_await CreateGuestAccount(account, token);

    Log::Trace("Got account info");
    // Written back even when it came from the preferences. It precedes SetLoginInfo, so the token
    // is already stored when the provider releases the server login.
    account->SetAccountLoginToken(*loginToken);
    account->GetLoginProvider()->SetLoginInfo(AccountLoginInfo::New(*loginToken));
}

Task<std::optional<AccountLoginToken>> LoginProcess::TryUsePersistedLoginInfo(Ref<IAccountManager> account) {
    auto stored = account->AccountLoginToken();
    if (stored) Log::Trace("Using persisted login token");
    co_return stored;
}

Task<std::optional<AccountLoginToken>> LoginProcess::TryUpgradeToAdvancedLogin(Ref<IAccountManager> account,
                                                                               CancellationToken token) {
    const std::string serverType = CurrentServerType();
    const auto oldPlatformId = account->OldPersistedPlatformData().PlatformId;
    const auto oldGuestId = LocalStorageHelper::TryGetUserId(serverType);
    std::optional<AccountLink> link;
    // The old platform id wins when both ids exist: the link then names the plug-in's platform,
    // and the guest id is not sent. With only a guest id the link names GUEST_PLATFORM. With
    // neither there is nothing to upgrade, and the caller goes on to a new guest account.
    if (oldPlatformId) {
        link = AccountLink(account->Plugin()->PlatformType(), *oldPlatformId);
    } else if (oldGuestId) {
        link = AccountLink(GUEST_PLATFORM, *oldGuestId);
    }
    if (!link) co_return std::nullopt;

    Log::Trace("Upgrading to advanced login");
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    const AccountUpgradeRequest request{VendorId(), link};
    const auto answer = co_await proxy->UpgradeToAdvancedLogin(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountUpgraded(request, answer.Result, answer.LoginInfo);
    switch (answer.Result) {
        case AccountUpgradeResult::Success:
            // The old guest id goes only after the server has confirmed the upgrade. A call that
            // throws leaves it in place for another attempt.
            LocalStorageHelper::RemoveUserId(serverType, false);
            co_return answer.LoginInfo->LoginToken;
        case AccountUpgradeResult::MalformedAccountInfo:
            account->SetAccountLoginToken(std::nullopt);
            co_return co_await CreateGuestAccount(account, token);
        default: throw ArgumentOutOfRangeException("result");
    }
}

Task<AccountLoginToken> LoginProcess::CreateGuestAccount(Ref<IAccountManager> account, CancellationToken token) {
    Log::Trace("Creating guest account");
    const auto proxy = co_await account->GetLoginProvider()->GetLoginProxy();
    // The empty last field means no platform link, so the account starts as a pure guest.
    const AccountCreateGuestRequest request{VendorId(), account->Plugin()->PlatformType(), {}};
    const auto answer = co_await proxy->CreateGuestAccount(request, token);
    if (const auto hub = AccountAnalytics()) hub->LogAccountCreated(request, answer.Result, answer.LoginInfo);
    // Comes after the analytics call, so the creation is reported even when the flow was cancelled
    // meanwhile. The throw then keeps the token from reaching the caller.
    token.ThrowIfCancellationRequested();
    switch (answer.Result) {
        case AccountCreateResult::Success: co_return answer.LoginInfo->LoginToken;
        case AccountCreateResult::LoginAgain: throw NotImplementedException(SECURITY_CHECKS_DISABLED);
        default: throw ArgumentOutOfRangeException("result");
    }
}

}  // namespace Tarnwick
