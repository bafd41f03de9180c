// The six kinds of server, and a choice among six set-ups by the kind that this build talks to.
#pragma once

#include <string>
#include <string_view>

#include "runtime/Settings.h"

namespace Quorvel {

namespace ProfileDefinitions {
inline constexpr std::string_view OFFLINE = "offline";
inline constexpr std::string_view LOCAL = "localhost";
inline constexpr std::string_view DEVELOP = "develop";
inline constexpr std::string_view STAGE = "stage";
inline constexpr std::string_view PREPRODUCTION = "preproduction";
inline constexpr std::string_view PRODUCTION = "production";
}  // namespace ProfileDefinitions

/// Also the key under which tokens are stored, so that one server's are never offered to another.
inline std::string CurrentServerType() {
    return Settings::Get("server.type", ProfileDefinitions::OFFLINE);
}

template <class T>
struct AProfileFactory {
    /// An unknown server type counts as offline.
    const T& GetProfile() const {
        using namespace ProfileDefinitions;
        const std::string type = CurrentServerType();
        if (type == LOCAL) return localServerProfile;
        if (type == DEVELOP) return developmentProfile;
        if (type == STAGE) return stagingProfile;
        if (type == PREPRODUCTION) return preproductionProfile;
        if (type == PRODUCTION) return productionProfile;
        return offlineProfile;
    }

    T offlineProfile;
    T localServerProfile;
    T developmentProfile;
    T stagingProfile;
    T preproductionProfile;
    T productionProfile;
};

}  // namespace Quorvel
