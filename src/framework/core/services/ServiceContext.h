// The authenticated user, and the context of one service action.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "framework/core/Principal.h"
#include "framework/core/modules/Setup.h"

namespace Quorvel {

class IHandler;
enum class ServiceErrorType : int32_t;

enum class UserType : int32_t { Guest, PowerGuest, User, Tester, Manager, Admin };
ENUM_NAMES(UserType, Guest, PowerGuest, User, Tester, Manager, Admin);

class IUserContext : public virtual IUserIdentifier {
public:
    virtual DateTime Created() const = 0;
    virtual DateTime Expiration() const = 0;
    virtual UserType Type() const = 0;
    virtual std::optional<std::string> ProfileKey() const { return Claim("pk"); }
    virtual std::optional<std::string> Claim(std::string_view key) const = 0;
};

class IServiceContext : public virtual IContext {
public:
    virtual Ref<IHandler> Handler() const = 0;
    virtual Ref<IUserContext> User() const = 0;
    /// Sets the protocol version of the answer.
    virtual void SetVersion(int32_t version) = 0;
    virtual void SetError(ServiceErrorType type, std::string code, std::string message = {},
                          std::exception_ptr error = nullptr) = 0;
    virtual void TraceAction(std::string_view step) = 0;
    virtual void IncludeToLog(std::string key, std::string message) = 0;
};

class IService : public virtual ISingleton {};

class Service : public Setupable, public virtual IService {};

}  // namespace Quorvel
