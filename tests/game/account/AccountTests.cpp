#include <gmock/gmock.h>

#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "communication/client/accounts/LoginProxy.h"
#include "framework/core/CommonLocator.h"
#include "game/account/LoginProcess.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "support/framework/FrameworkTest.h"
#include "ui/elements/Dialogs.h"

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
    // Scripted results are used up from the front, and Success follows once they run out. One
    // scripted refusal therefore makes the first call fail and a retry succeed.
    Task<AccountAddLinkResponse> LinkPlatformAccount(AccountAddLinkRequest request, CancellationToken) override {
        Links.push_back(request);
        const auto result = LinkResults.empty() ? AccountAddLinkResult::Success : LinkResults.front();
        if (!LinkResults.empty()) LinkResults.erase(LinkResults.begin());
        co_return {result, Info("linked")};
    }
    Task<AccountUnlinkResponse> UnlinkPlatformAccount(AccountLoginInfo, CancellationToken) override {
        co_return {AccountUnlinkResult::Success, Info("unlinked")};
    }
    Task<AccountForgetResponse> ForgetAccount(AccountLoginInfo, CancellationToken) override {
        co_return {ForgetResult};
    }

    // Each kind of call answers with a token text of its own, so the stored text shows which
    // answer was saved last.
    static AccountLoginInfo Info(std::string token) { return AccountLoginInfo::New({std::move(token)}); }

    AccountUpgradeResult UpgradeResult = AccountUpgradeResult::Success;
    AccountCreateResult CreateResult = AccountCreateResult::Success;
    AccountForgetResult ForgetResult = AccountForgetResult::Success;
    std::vector<AccountAddLinkResult> LinkResults;
    std::vector<AccountAddLinkRequest> Links;
    std::vector<AccountUpgradeRequest> Upgrades;
    std::vector<AccountCreateGuestRequest> Guests;
};

/// Answers every dialog at once as the test says.
struct AnsweringDialogs final : IDialogManager {
    void Hide() override {}
    bool HasOpenThisDialog(const Ref<ADialogBase>&) const override { return false; }
    // The chosen action runs before Open returns, and the caller gets no dialog object back. With
    // no answers left, the dialog is confirmed.
    Task<Ref<ADialogBase>> Open(Ref<ADialogData> data) override {
        Shown.push_back(data->DialogAssetKey);
        const auto& action = Answers.empty() || Answers.front() ? data->OnConfirmAction : data->OnCancelAction;
        // The answer is removed before the action runs, so a dialog opened from within that action
        // takes the next one.
        if (!Answers.empty()) Answers.erase(Answers.begin());
        if (action) action();
        co_return nullptr;
    }

    std::vector<bool> Answers;
    std::vector<std::string> Shown;
};

/// Signs in at once with the account "123", or is cancelled.
struct ScriptedPlugin final : IPluginWrap {
    bool Init() override { return true; }
    // The report comes inside the call itself, so a flow that waits for the sign-in never has to
    // wait for a later callback.
    void Login(std::function<void(LoginStatus, std::string)> onCompleted) override {
        Cancel ? onCompleted(LoginStatus::Canceled, "Cancelled") : onCompleted(LoginStatus::Success, "123");
    }
    Task<bool> Logout() override { co_return true; }
    std::string PlatformType() const override { return "Google"; }

    bool Cancel = false;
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
    // The members already exist when this body runs. The manager is initialized last, once the
    // context, the proxy and the dialogs are in place.
    Accounts() {
        Device::SetDataFolder({});
        CommonLocator::Register<IGameContext>(Make<TestGameContext>());
        provider->SetLoginProxy(proxy);
        CommonLocator::Register<IDialogManager>(dialogs);
        manager->Initialize().Result();
    }

    // Reads what the manager keeps, which may be nothing; Handed asks the provider for the login
    // it would pass on.
    std::optional<std::string> Stored() const {
        const auto token = manager->AccountLoginToken();
        return token ? std::optional(token->Token) : std::nullopt;
    }
    std::string Handed() const { return provider->GetLoginInfo().Result().LoginToken.Token; }

    const Ref<ScriptedProxy> proxy = Make<ScriptedProxy>();
    const Ref<TWLoginProvider> provider = Make<TWLoginProvider>();
    const Ref<ScriptedPlugin> plugin = Make<ScriptedPlugin>();
    // Must stay below provider and plugin: members are built in the order of declaration, and the
    // manager takes both.
    const Ref<AccountManager> manager = Make<AccountManager>(provider, plugin);
    const Ref<AnsweringDialogs> dialogs = Make<AnsweringDialogs>();
};

TEST_F(Accounts, ACancelledSignInLinksNothing) {
    manager->SetAccountLoginToken(AccountLoginToken{"kept"});
    plugin->Cancel = true;
    LoginProcess::LinkPlatformAccount({}).Result();
    EXPECT_TRUE(proxy->Links.empty());
    EXPECT_EQ(Stored(), "kept");
}

TEST_F(Accounts, ASuccessfulSignInIsLoggedWithoutThePlatformId) {
    const auto application = StartApplication();
    Log::SetOptions(std::vector<std::string>{"debug"});
    // Registered again after the start, so that the flow finds the scripted dialogs whatever the
    // start has registered.
    CommonLocator::Register<IDialogManager>(dialogs);
    manager->SetAccountLoginToken(AccountLoginToken{"guest"});
    LoginProcess::LinkPlatformAccount({}).Result();
    ASSERT_EQ(proxy->Links.size(), 1);
    // Each also holds for an empty list, so this line proves that the sign-in was logged at all.
    EXPECT_TRUE(log.Contains("SUCCESS LOGIN"));
    for (const auto severity : {Diagnostics::Severity::Info, Diagnostics::Severity::Warning})
        EXPECT_THAT(log.Messages(severity), testing::Each(testing::Not(testing::HasSubstr("123"))))
            << "The id alone proves the account";
}

TEST_F(Accounts, AnAccountThatOwnsThePlatformLoginIsSwitchedToOnlyWhenThePlayerAgrees) {
    // One fixture serves both rounds, so the recorded calls, the tokens and the answers are set
    // afresh each time.
    for (const bool agrees : {false, true}) {
        SCOPED_TRACE(agrees);
        proxy->Links.clear();
        dialogs->Shown.clear();
        manager->SetAccountLoginToken(AccountLoginToken{"guest"});
        LocalStorageHelper::LoginToken::Store(CurrentServerType(), "server");
        // Only the first link is answered with the question. If the player agrees, the second
        // finds the list empty and succeeds, which stores "linked"; if not, there is no second
        // call and "guest" stays.
        proxy->LinkResults = {AccountAddLinkResult::ConfirmInaccesibleGuestAccount};
        dialogs->Answers = {agrees};

        LoginProcess::LinkPlatformAccount({}).Result();
        ASSERT_EQ(proxy->Links.size(), agrees ? 2 : 1);
        EXPECT_EQ(proxy->Links[0].AccountLink, AccountLink("Google", "123"));
        EXPECT_EQ(Stored(), agrees ? "linked" : "guest");
        // The server token belongs to the account being left, so it goes with the switch and stays
        // when the player declines.
        EXPECT_EQ(LocalStorageHelper::LoginToken::TryGet(CurrentServerType()).has_value(), !agrees);
        if (!agrees) continue;
        EXPECT_TRUE(proxy->Links[1].ForceAccountResolution);
        EXPECT_EQ(dialogs->Shown, (std::vector<std::string>{"GoogleLoginDialog", "RestartMessageDialog"}));
    }
}

TEST_F(Accounts, APlayerAskedToSignInAgainMayGoOnAsANewGuest) {
    manager->SetAccountLoginToken(AccountLoginToken{"old"});
    proxy->LinkResults = {AccountAddLinkResult::LoginAgain};
    // Declining to sign in leads to a new guest account, whose token replaces "old".
    dialogs->Answers = {false};
    LoginProcess::LinkPlatformAccount({}).Result();
    EXPECT_EQ(proxy->Guests.size(), 1);
    EXPECT_EQ(Stored(), "guest");
    EXPECT_EQ(dialogs->Shown, std::vector<std::string>{"ChoiceDialog"});
}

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

    // The second run finds the token stored by the first, so the count of guest requests stays at
    // one.
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    EXPECT_EQ(proxy->Guests.size(), 1);
}

TEST_F(Accounts, AnOldPlatformLoginIsUpgraded) {
    // The mark and the id are both needed before the old login counts; the table test further down
    // shows the combinations.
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
    // A refused upgrade does not end the flow: it goes on to create a guest, and that token is the
    // one stored.
    proxy->UpgradeResult = AccountUpgradeResult::MalformedAccountInfo;
    LoginProcess::LoginOrCreateGuestAccount({}).Result();
    EXPECT_EQ(proxy->Guests.size(), 1);
    EXPECT_EQ(Stored(), "guest");
}

TEST_F(Accounts, AGuestAccountThatMustLogInAgainStoresNothing) {
    // The scripted answer still carries the token "guest", so an empty store shows that the result
    // is checked before anything is saved.
    proxy->CreateResult = AccountCreateResult::LoginAgain;
    EXPECT_THROW(LoginProcess::LoginOrCreateGuestAccount({}).Result(), NotImplementedException);
    EXPECT_FALSE(Stored());
}

TEST_F(Accounts, ForgettingClearsTheTokensAndReloads) {
    // The flow finds the reloader through the locator, so it has to be registered before the call.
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
    // The second field marks the token as signed in. The answered token is made from its text
    // alone, and once it is stored IsLoggedIn turns false.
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
    // Built without a plug-in, the manager supplies one itself. Its Init succeeds and only the
    // sign-in fails, so a successful Init does not promise that signing in works.
    const auto desktop = Make<AccountManager>(provider);
    ASSERT_TRUE(desktop->Plugin()->Init());
    EXPECT_FALSE(LoginProcess::PlatformLogin(desktop).Result());
    EXPECT_THAT(log.Errors(), testing::IsEmpty()) << "A device without sign-in answers as expected";
}

TEST_F(Accounts, TheOldPlatformLoginCountsOnlyWhenMarkedAsSignedIn) {
    // Only a mark of exactly 1 counts, so 2 is refused like 0, and an id of blanks is treated as
    // none.
    const std::tuple<int, std::optional<std::string>, std::optional<std::string>> cases[] = {
        {1, "x", "x"},
        {1, std::nullopt, std::nullopt},
        {1, " ", std::nullopt},
        {2, "x", std::nullopt},
        {0, "x", std::nullopt}};
    for (const auto& [isLogged, accountId, expected] : cases) {
        Preferences::SetInt("isLogged", isLogged);
        // Preferences outlast a round: without the delete, the second case would still read the
        // "x" written by the first.
        accountId ? Preferences::SetString("accountID", *accountId) : Preferences::Delete("accountID");
        EXPECT_EQ(manager->OldPersistedPlatformData().PlatformId, expected) << isLogged;
    }
}

TEST_F(Accounts, ASignInRowKeepsNinetyCharactersOfItsError) {
    // The error of 100 characters is cut to 90 and lands in S3; the outcome goes to S1 and the
    // platform id to S2.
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
