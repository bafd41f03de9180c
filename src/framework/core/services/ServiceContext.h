// The authenticated user, and the context of one service action.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/collections/SyncTable.h"
#include "framework/core/Item.h"
#include "framework/core/Principal.h"
#include "framework/core/modules/Setup.h"
#include "runtime/Boxed.h"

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
    /// Scratch values of one action.
    virtual SyncTable<std::string, Boxed>& Items() = 0;
    /// Sets the protocol version of the answer.
    virtual void SetVersion(int32_t version) = 0;
    virtual void SetError(ServiceErrorType type, std::string code, std::string message = {},
                          std::exception_ptr error = nullptr) = 0;
    virtual void TraceAction(std::string_view step) = 0;
    virtual void IncludeToLog(std::string key, std::string message) = 0;
};

namespace Services {

/// The context of one service action: the handler that serves the request and the user. Without a handler the
/// answer's version, errors, steps and log texts are dropped.
class ServiceContext : public virtual IServiceContext {
public:
    ServiceContext() = default;
    ServiceContext(Ref<IHandler> handler, Ref<IUserContext> user);
    /// The items are added in order; a later one of the same name wins.
    ServiceContext(Ref<IHandler> handler, Ref<IUserContext> user, const std::vector<Item>& items);

    Ref<IHandler> Handler() const override { return handler; }
    Ref<IUserContext> User() const override { return user; }
    SyncTable<std::string, Boxed>& Items() override;
    void SetVersion(int32_t version) override;
    void SetError(ServiceErrorType type, std::string code, std::string message = {},
                  std::exception_ptr error = nullptr) override;
    void TraceAction(std::string_view step) override;
    void IncludeToLog(std::string key, std::string message) override;

    int64_t UserId() const override;
    std::string Vendor() const override;
    /// The user's full text, else the handler's session id.
    std::string SessionId() const override;
    std::string SessionShortId() const override;
    std::string Country() const override;
    std::string ClientVersion() const override;
    std::string ToString(bool includeBody) const override;
    PlatformType Platform() const;
    std::string Language() const;

private:
    Ref<IHandler> handler;
    Ref<IUserContext> user;
    std::optional<SyncTable<std::string, Boxed>> items;
};

}  // namespace Services

class IService : public virtual ISingleton {};

class Service : public Setupable, public virtual IService {};

}  // namespace Quorvel
