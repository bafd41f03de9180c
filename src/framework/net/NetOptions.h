// The "net" section of the configuration: how many connections a host accepts, the request time-out, the address
// prefixes that count as trusted, and limits for a server's requests.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Configuration.h"

namespace Quorvel {

class NetOptions final : public virtual IConfig {
public:
    static constexpr std::string_view Name = "net";
    /// Seconds; a configured time-out is kept within these.
    static constexpr int MinTimeout = 1;
    static constexpr int MaxTimeout = 60;

    NetOptions();

    /// "127.0." and "192.168." are always trusted, after whatever the section lists.
    void FillFrom(const CustomTable& table) override;
    /// True when `ip` starts with a trusted prefix, ignoring letter case; never for an empty text.
    bool IsSecuredIP(std::string_view ip) const;

    int32_t Accepts() const { return accepts; }
    int32_t Timeout() const { return timeout; }
    const std::vector<std::string>& SecuredIPs() const { return securedIPs; }
    bool DevelopmentMode() const { return developmentMode; }
    int64_t MaxContentLength() const { return maxContentLength; }

private:
    int32_t accepts;
    int32_t timeout;
    std::vector<std::string> securedIPs;
    bool developmentMode = false;
    int64_t maxContentLength = 256000;
};

}  // namespace Quorvel
