// The application's one gateway for calls to remote services. The service container holds it as a single instance;
// callers take it from there.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "framework/net/RequestMessage.h"
#include "runtime/Task.h"
#include "runtime/Uri.h"

namespace Quorvel {

class BinaryStream;
struct ServiceError;

/// Told of session errors, off the caller's thread.
using ServiceErrorHandler = std::function<Task<>(Ref<ServiceError> error)>;

class IRequestProcessor : public virtual Object {
public:
    /// The last request id handed out.
    virtual int64_t Counter() const = 0;
    virtual void SetCounter(int64_t value) = 0;
    /// Sent as "X-AU" on every request that is not external.
    virtual std::string Session() const = 0;
    virtual void SetSession(std::string value) = 0;
    bool HasSession() const { return !Session().empty(); }

    /// The whole body in and out.
    virtual Task<CallResponse> CallAsync(Uri uri, Ref<HeaderTable> headers, std::optional<ByteArray> body) = 0;
    /// The answer owns a pooled stream: dispose of it.
    virtual Task<RequestMessage> CallAsync(Uri uri, RequestMessage request) = 0;
    /// Writes the body of the answer into `output` and returns its headers. Adds the framework's headers to
    /// `headers` in place.
    virtual Task<Ref<HeaderTable>> CallAsync(Uri uri, Ref<HeaderTable> headers, Ref<BinaryStream> input,
                                             Ref<BinaryStream> output) = 0;

    /// Replaces the handler of service errors.
    virtual void Register(ServiceErrorHandler handler) = 0;
    /// Starts the handler as a background job with the error; the caller does not wait, and never sees it fail.
    virtual void NotifyServiceError(Ref<ServiceError> error) = 0;
};

}  // namespace Quorvel
