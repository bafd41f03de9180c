// Whom a server action works for, and the context in which it collects its side effects.
#pragma once

#include <string>
#include <vector>

#include "communication/Result.h"
#include "framework/core/Principal.h"

namespace Quorvel {

/// One user's state on the server. What is unknown is empty.
struct IServiceSession : virtual Object {
    int64_t UserId = 0;
    /// The id that others may see.
    std::string UserUniqueId;
    std::string SessionId;
    std::string ClientVersion;
    /// The version of the tables that actions read; -1 until the version check has chosen one.
    int64_t DataVersion = 0;
    std::string DataVariant;
    std::string DeviceId;
    std::string Country;
    std::string Language;
    PlatformType Platform = PlatformType::Unknown;
};

namespace SessionExtensions {
Ref<UserIdentifier> ToIdentifier(const IServiceSession& session);
}

/// Made for one call of an action. What is added to it rides back on the result, in order.
template <class TSession>
class ServiceContext final : public Object {
public:
    explicit ServiceContext(Ref<TSession> session) : Session(std::move(session)) {}

    void Add(Ref<IContextData> item) { ContextData.push_back(std::move(item)); }

    const Ref<TSession> Session;
    std::vector<Ref<IContextData>> ContextData;
};

}  // namespace Quorvel
