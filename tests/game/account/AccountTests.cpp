#include <gmock/gmock.h>

#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "communication/client/accounts/LoginProxy.h"
#include "framework/core/CommonLocator.h"
#include "game/account/LoginProcess.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

/// Answers each account call as the test says, and keeps what was asked.
struct ScriptedProxy final : ILoginProxy {
    Task<AccountLoginResponse> Login(AccountLoginRequest, CancellationToken) override { co_return {}; }
    Task<AccountUpgradeResponse> UpgradeToAdvancedLogin(AccountUpgradeRequest request, CancellationToken) override {
        Upgrades.push_back(request);
        co_return {UpgradeResult, Info("upgraded")};
    }
    Task<AccountCreateResponse> CreateGuestAccount(AccountCreateGuestRequest request, CancellationToken) override {
        Guests.push_back(request);
        co_return {CreateResult, Info("guest")};
    }
    Task<AccountAddLinkResponse> LinkPlatformAccount(AccountAddLinkRequest, CancellationToken) override {
        co_return {};
    }
    Task<AccountUnlinkResponse> UnlinkPlatformAccount(AccountLoginInfo, CancellationToken) override {
        co_return {AccountUnlinkResult::Success, Info("unlinked")};
    }
    Task<AccountForgetResponse> ForgetAccount(AccountLoginInfo, CancellationToken) override {
        co_return {ForgetResult};
    }

    static AccountLoginInfo Info(std::string token) { return AccountLoginInfo::New({std::move(token)}); }

    AccountUpgradeResult UpgradeResult = AccountUpgradeResult::Success;
    AccountCreateResult CreateResult = AccountCreateResult::Success;
    AccountForgetResult ForgetResult = AccountForgetResult::Success;
    std::vector<AccountUpgradeRequest> Upgrades;
    std::vector<AccountCreateGuestRequest> Guests;
};

struct CountingReloader final : IGameReloader {
    Task<> Reload() override {
        ++Reloads;
        return CompletedTask();
    }
    int Reloads = 0;
};

class Accounts : public FrameworkTest {
protected:
    Accounts() {
        Device::SetDataFolder({});
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        provider->SetLoginProxy(proxy);
        manager->Initialize().Result();
    }

    std::optional<std::string> Stored() const {
        const auto token = manager->AccountLoginToken();
        return token ? std::optional(token->Token) : std::nullopt;
    }
    std::string Handed() const { return provider->GetLoginInfo().Result().LoginToken.Token; }

    const Ref<ScriptedProxy> proxy = Make<ScriptedProxy>();
    const Ref<TWLoginProvider> provider = Make<TWLoginProvider>();
    const Ref<AccountManager> manager = Make<AccountManager>(provider);
};

TEST_F(Accounts, AStoredTokenIsUsedWithoutAsking) {
    manager->SetAccountLoginToken(AccountLoginToken{"kept"});
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    EXPECT_TRUE(proxy->Upgrades.empty());
    EXPECT_TRUE(proxy->Guests.empty());
    EXPECT_EQ(Handed(), "kept");
}

TEST_F(Accounts, AFirstStartMakesOneGuestAccountAndTheNextReusesIt) {
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    ASSERT_EQ(proxy->Guests.size(), 1);
    EXPECT_EQ(proxy->Guests[0].PlatformType, "Google");
    EXPECT_EQ(Stored(), "guest");
    EXPECT_EQ(Handed(), "guest");

    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    EXPECT_EQ(proxy->Guests.size(), 1);
}

TEST_F(Accounts, AnOldPlatformLoginIsUpgraded) {
    Preferences::SetInt("isLogged", 1);
    Preferences::SetString("accountID", "123");
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    ASSERT_EQ(proxy->Upgrades.size(), 1);
    EXPECT_EQ(proxy->Upgrades[0].PlatformLogin, AccountLink("Google", "123"));
    EXPECT_EQ(Stored(), "upgraded");
    EXPECT_TRUE(Preferences::Has("accountID")) << "The old login is never deleted";
}

TEST_F(Accounts, AMalformedUpgradeEndsWithAGuestAccount) {
    Preferences::SetInt("isLogged", 1);
    Preferences::SetString("accountID", "123");
    proxy->UpgradeResult = AccountUpgradeResult::MalformedAccountInfo;
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    EXPECT_EQ(proxy->Guests.size(), 1);
    EXPECT_EQ(Stored(), "guest");
}

TEST_F(Accounts, AGuestAccountThatMustLogInAgainStoresNothing) {
    proxy->CreateResult = AccountCreateResult::LoginAgain;
    EXPECT_THROW(LoginProcess::LoginOrCreateGuestAccount({}).Result(), NotImplementedException);
    EXPECT_FALSE(Stored());
}

TEST_F(Accounts, ForgettingClearsTheTokensAndReloads) {
    const auto reloader = Make<CountingReloader>();
    CommonLocator::Register<IGameReloader>(reloader);
    manager->SetAccountLoginToken(AccountLoginToken{"kept", true});
    LocalStorageHelper::LoginToken::Store(CurrentServerType(), "server");

    LoginProcess::ForgetAccount({}).Result();
    EXPECT_FALSE(Stored());
    EXPECT_FALSE(LocalStorageHelper::LoginToken::TryGet(CurrentServerType()));
    EXPECT_EQ(reloader->Reloads, 1);
}

TEST_F(Accounts, UnlinkingKeepsTheAnsweredTokenAndSignsOut) {
    manager->SetAccountLoginToken(AccountLoginToken{"kept", true});
    EXPECT_TRUE(manager->IsLoggedIn());
    LoginProcess::UnlinkPlatformAccount({}).Result();
    EXPECT_EQ(Stored(), "unlinked");
    EXPECT_FALSE(manager->IsLoggedIn());
}

TEST_F(Accounts, WithoutAStoredTokenUnlinkAndForgetRefuse) {
    EXPECT_THROW(LoginProcess::UnlinkPlatformAccount({}).Result(), InvalidOperationException);
    EXPECT_THROW(LoginProcess::ForgetAccount({}).Result(), InvalidOperationException);
}

TEST_F(Accounts, ASignInWhereThereIsNoneFailsWithoutAChange) {
    EXPECT_FALSE(LoginProcess::PlatformLogin(manager).Result());
}

TEST_F(Accounts, TheOldPlatformLoginCountsOnlyWhenMarkedAsSignedIn) {
    const std::tuple<int, std::optional<std::string>, std::optional<std::string>> cases[] = {
        {1, "x", "x"}, {1, std::nullopt, std::nullopt}, {2, "x", std::nullopt}, {0, "x", std::nullopt}};
    for (const auto& [isLogged, accountId, expected] : cases) {
        Preferences::SetInt("isLogged", isLogged);
        accountId ? Preferences::SetString("accountID", *accountId) : Preferences::Delete("accountID");
        EXPECT_EQ(manager->OldPersistedPlatformData().PlatformId, expected) << isLogged;
    }
}

TEST_F(Accounts, ASignInRowKeepsNinetyCharactersOfItsError) {
    const LoginResultAnalyticsEvent failed(false, "Failed", std::nullopt, std::string(100, 'e'));
    EXPECT_EQ(failed.ToTableEvent().S3, std::string(90, 'e'));
    const auto success = LoginResultAnalyticsEvent(false, "Success", "123", std::nullopt).ToTableEvent();
    EXPECT_EQ(success.S1, "Success");
    EXPECT_EQ(success.S2, "123");
    EXPECT_EQ(success.Category, "Accounts");
    EXPECT_EQ(success.Action, "LoginResult");
}

}  // namespace
}  // namespace Tarnwick
