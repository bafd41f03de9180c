#include "framework/core/services/Servers.h"

#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void ServiceServerResolver::Register(const TypeInfo& service, const TypeInfo& client, const std::string& key) {
    const std::lock_guard lock(mutex);
    keysByTypeName[service.FullName()] = key;
    keysByTypeName[client.FullName()] = key;
}

std::optional<std::string> ServiceServerResolver::ResolveKey(const TypeInfo& type, bool throwIfNotExists) const {
    const std::lock_guard lock(mutex);
    if (const auto found = keysByTypeName.find(type.FullName()); found != keysByTypeName.end()) return found->second;
    if (throwIfNotExists) throw InvalidOperationException("Not found serverKey for '" + type.FullName() + "'!");
    return std::nullopt;
}

Uri ServiceServerResolver::Resolve(const TypeInfo& type) const {
    return UriOf(*ResolveKey(type, true));
}

Uri ServiceServerResolver::UriOf(const std::string& serverKey) {
    const std::string uri = InstanceProvider::Get<IServerResolver>()->Find(serverKey, true)->Uri();
    if (uri.empty()) throw InvalidOperationException("Not found uri for serverKey '" + serverKey + "'!");
    return Uri(uri);
}

}  // namespace Quorvel
