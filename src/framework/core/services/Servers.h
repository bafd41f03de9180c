// The servers of the service interface, and which of them each service client talks to.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/InstanceProvider.h"
#include "runtime/TypeFwd.h"
#include "runtime/Uri.h"

namespace Quorvel {

class IServer : public virtual Object {
public:
    virtual std::string Key() const = 0;
    /// The base address.
    virtual std::string Uri() const = 0;
    virtual std::vector<std::string> Modules() const = 0;
};

class IServerResolver : public virtual ISingleton {
public:
    virtual void Register(Ref<IServer> server) = 0;
    virtual Ref<IServer> Find(const std::string& key, bool throwIfNotExists = false) const = 0;
    virtual std::vector<Ref<IServer>> GetAll() const = 0;
};

/// The server key of every registered service and client class. It only grows; safe on any thread.
class ServiceServerResolver : public Singleton<ServiceServerResolver> {
public:
    void Register(const TypeInfo& service, const TypeInfo& client, const std::string& key);
    std::optional<std::string> ResolveKey(const TypeInfo& type, bool throwIfNotExists = true) const;
    /// The base address of the type's server. A type without a key, or a server without an address, is the
    /// invalid-operation error.
    Uri Resolve(const TypeInfo& type) const;
    /// The base address of the server of that key, by the registered IServerResolver.
    static Uri UriOf(const std::string& serverKey);

private:
    mutable std::mutex mutex;
    std::map<std::string, std::string> keysByTypeName;
};

}  // namespace Quorvel
