// What a service interface or client class says of its remote service: the API version and the route, and the access
// marks of its operations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/JsonValue.h"

namespace Quorvel {

enum class ServiceFlags : int32_t {
    None = 0,
    Public = 1,
    Secure = 2,
    Session = 4,
    Cached = 8,
    Cryped = 16,
    Obsolete = 32,
    /// The bits of Secure, Session and 64, as the services define it.
    SecureOrSession = 70
};
ENUM_FLAGS(ServiceFlags, None, Public, Secure, Session, Cached, Cryped, Obsolete, SecureOrSession);

/// Put on a service interface with `With` in its description; clients find it on their own class or its bases.
struct ServiceAttribute {
    /// A positive version makes the route "v{version}/{route}"; otherwise the route stays as given. An empty route
    /// stays empty either way.
    ServiceAttribute(int16_t version, std::string_view route);

    int16_t Version;
    std::string Route;
};

/// The JSON object of a request body.
struct ServiceBody : JsonValue {
    ServiceBody() : JsonValue(NewObject()) {}
};

}  // namespace Quorvel
