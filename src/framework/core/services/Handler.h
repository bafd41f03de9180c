// The request handler of the service side, as the framework sees it: the request and the answer's headers, and
// the steps of one action. The service side implements it; a service context forwards to it.
#pragma once

#include <optional>
#include <string>

#include "framework/core/Principal.h"
#include "framework/core/pooling/Poolable.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"
#include "runtime/Uri.h"

namespace Quorvel {

class BinaryStream;
class HeaderTable;
enum class ServiceErrorType : int32_t;

/// The steps of a handler.
enum class HandlerAction : int32_t { Create = 0, Load = 1, Queue = 2, Parse = 3, Process = 4, Build = 5, Flush = 6 };
ENUM_NAMES(HandlerAction, Create, Load, Queue, Parse, Process, Build, Flush);

class IHandlerContext : public virtual Object {
public:
    /// An object of the hosting server.
    virtual Ref<Object> Context() const = 0;
    virtual Ref<HeaderTable> RequestHeaders() const = 0;
    virtual Ref<HeaderTable> ResponseHeaders() const = 0;
    /// The protocol version of the answer.
    virtual int32_t ResponseVersion() const = 0;
    virtual void SetResponseVersion(int32_t version) = 0;
    /// A request parameter.
    virtual std::optional<std::string> Parameter(std::string_view key) const = 0;
    virtual Quorvel::Uri Uri() const = 0;
    virtual std::string UserAgent() const = 0;
    virtual std::string IpAddress() const = 0;
    virtual bool IsSecured() const = 0;
};

class IHandler : public virtual IPoolable, public virtual IHandlerContext, public virtual IContext {
public:
    virtual DateTime CreateTime() const = 0;
    virtual DateTime LoadTime() const = 0;
    virtual bool IsDisposed() const = 0;
    virtual bool IsAuthRequired() const = 0;
    virtual void Load(DateTime createTime, Ref<BinaryStream> body, Ref<Object> context) = 0;
    virtual void Parse() = 0;
    virtual bool Authorization(bool forceSign) = 0;
    virtual Task<> ProcessAsync() = 0;
    virtual Task<bool> FlushAsync() = 0;
    virtual Task<bool> DisposeAsync() = 0;
    virtual void TraceAction(HandlerAction action) = 0;
    virtual void TraceAction(std::string_view step) = 0;
    virtual void SetError(ServiceErrorType type, std::string code, std::string message, std::exception_ptr error) = 0;
    virtual void IncludeToLog(std::string key, std::string message) = 0;
};

}  // namespace Quorvel
