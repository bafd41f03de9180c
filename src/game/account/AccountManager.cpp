#include "game/account/AccountManager.h"

#include "game/account/AndroidPluginWrap.h"
#include "runtime/Errors.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

#include "communication/client/ProfileFactory.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"

namespace Tarnwick {

void TWLoginProvider::Describe(TypeBuilder<TWLoginProvider> type) {
    type.Base<ALoginModelProvider>();
}

AccountManager::AccountManager(Ref<TWLoginProvider> loginModelProvider, Ref<IPluginWrap> plugin)
    : loginModelProvider(std::move(loginModelProvider)),
      pluginWrap(plugin ? std::move(plugin) : Make<AndroidPLuginWrap>(Settings::Get("sign_in.client_id", ""))) {}

Task<> AccountManager::Initialize() {
    CommonLocator::Register<IAccountManager>(Ref<IAccountManager>(this));
    pluginWrap->Init();
    return CompletedTask();
}

std::optional<Quorvel::AccountLoginToken> AccountManager::AccountLoginToken() const {
    return LocalStorageHelper::AccountToken::TryGet(CurrentServerType());
}

void AccountManager::SetAccountLoginToken(const std::optional<Quorvel::AccountLoginToken>& token) {
    if (!token) return LocalStorageHelper::AccountToken::Remove(CurrentServerType(), false);
    LocalStorageHelper::AccountToken::Replace(*token, CurrentServerType());
}

Tarnwick::OldPersistedPlatformData AccountManager::OldPersistedPlatformData() const {
    if (Preferences::GetInt("isLogged") != 1) return {};
    // The old login is never deleted, so a blank id would make the upgrade refuse it at every start: it is damaged.
    return {Preferences::Parse<std::string>("accountID", [](const std::string& id) {
        if (Text::IsBlank(id)) throw FormatException("The account id is blank.");
        return id;
    })};
}

}  // namespace Tarnwick
