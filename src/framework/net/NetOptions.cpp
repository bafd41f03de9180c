/*
 * Turns the "net" section into checked values and tests addresses against its list of prefixes.
 * FillFrom replaces the list on each call and drops entries that IsSecuredIP could not use
 * sensibly.
 */
#include "framework/net/NetOptions.h"

#include <algorithm>
#include <thread>

#include "framework/core/NetHelper.h"
#include "framework/serialization/CustomTable.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

void AppendUnlessListed(std::vector<std::string>& prefixes, std::string_view prefix) {
    const bool listed =
        std::ranges::any_of(prefixes, [&](const std::string& p) { return Text::StartsWithIgnoreCase(p, prefix); });
    if (!listed) prefixes.emplace_back(prefix);
}

}  // namespace

// hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
NetOptions::NetOptions()
    : accepts(std::max(1, static_cast<int>(std::thread::hardware_concurrency()))),
      timeout(NetHelper::DefaultTimeout()) {}

void NetOptions::FillFrom(const CustomTable& table) {
    // A missing "accepts" keeps the current value, whereas the other settings fall back to fixed
    // defaults.
    accepts = std::max(1, table.GetInt32("accepts", accepts));
    timeout = std::clamp(table.GetInt32("timeout", NetHelper::DefaultTimeout()), MinTimeout, MaxTimeout);
    securedIPs = table.GetListOfConvertible<std::string>("securedIPs").value_or(std::vector<std::string>{});
    // An empty prefix would match every address.
    std::erase_if(securedIPs, [](const std::string& prefix) { return prefix.empty(); });
    AppendUnlessListed(securedIPs, "127.0.");
    AppendUnlessListed(securedIPs, "192.168.");
    developmentMode = table.GetBoolean("developmentMode", false);
    maxContentLength = table.GetInt64("maxContentLength", 256000);
}

bool NetOptions::IsSecuredIP(std::string_view ip) const {
    if (ip.empty()) return false;
    return std::ranges::any_of(securedIPs, [&](const std::string& prefix) {
        return !prefix.empty() && Text::StartsWithIgnoreCase(ip, prefix);
    });
}

}  // namespace Quorvel
