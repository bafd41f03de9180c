// What the loading flow and the tests use of the application object without starting one.
#include <algorithm>
#include <cctype>

#include "app/application/BuildConfig.h"
#include "app/application/TarnApplication.h"
#include "framework/core/CommonLocator.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"

namespace Tarnwick {

// The first request for a key makes its profile under the lock, and later requests get that same
// object. Since a missing key is filled in here, the throw flag has nothing to act on.
Ref<IServer> TarnApplication::LocalServerResolver::Find(const std::string& key, bool /*throwIfNotExists*/) const {
    const std::lock_guard lock(mutex);
    auto& server = servers[key];
    if (!server) server = Make<FakeServer>(key, BuildConfig::GetStartersUri(ServerEnvironment::Pro));
    return server;
}

std::vector<Ref<IServer>> TarnApplication::LocalServerResolver::GetAll() const {
    throw NotImplementedException("LocalServerResolver::GetAll");
}

void TarnApplication::OnGetUser(int64_t userId) {
    const int32_t stored = Preferences::GetInt(UserKey, -1);
    // Preferences hold 32 bits, so just the low half is kept: user 4294967301, which is 2^32 + 5,
    // is stored as 5. The game context below still gets the full id.
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(userId)));
    if (stored == -1 || stored != low) {
        Preferences::SetInt(UserKey, low);
        Preferences::Save();
    }
    if (const auto context = CommonLocator::TryGet<IGameContext>()) {
        if (const auto game = As<GameContext>(context)) game->SetUserID(userId);
    }
}

std::string TarnApplication::TryGetTwoLetterCountryCode() {
    const std::string region = Device::Region();
    const bool isCode = region.size() == 2 && std::ranges::all_of(region, [](char c) { return std::isalpha(c); });
    return isCode ? Text::ToUpper(region) : "XX";
}

std::string TarnApplication::FixCountry(const std::string& deviceCountry) {
    // "419" has digits, so the region decides instead, and a region that is not two letters ends
    // as "XX"; "de" simply becomes "DE".
    const bool hasDigit = std::ranges::any_of(deviceCountry, [](char c) { return std::isdigit(c); });
    if (deviceCountry.empty() || hasDigit) return TryGetTwoLetterCountryCode();
    return Text::ToUpper(deviceCountry);
}

}  // namespace Tarnwick
