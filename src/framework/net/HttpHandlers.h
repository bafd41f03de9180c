// The chain through which an HTTP request reaches the wire: each handler passes a request on to the next and returns
// the answer. The framework's own two, the retry and the time-out, sit in front of the transport, which a test may
// replace. Per-call settings travel in the request's properties, so that handlers keep no state between calls.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "runtime/network/Http.h"

namespace Quorvel {

struct HttpRequestMessage final : Object {
    HttpRequest Request;
    /// A property present with no value differs from an absent one.
    std::map<std::string, std::optional<std::string>, std::less<>> Properties;
};

class HttpMessageHandler : public Object {
public:
    virtual Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) = 0;
};

/// The transport: the whole exchange over a socket, TLS certificates verified.
class HttpClientHandler final : public HttpMessageHandler {
public:
    Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) override;
};

class DelegatingHandler : public HttpMessageHandler {
public:
    explicit DelegatingHandler(Ref<HttpMessageHandler> inner) : inner(std::move(inner)) {}

protected:
    Ref<HttpMessageHandler> inner;
};

/// Bounds each attempt by the property "timeout", in seconds, else by the default request time-out.
class TimeoutHandler final : public DelegatingHandler {
public:
    static constexpr std::string_view TIMEOUT_KEY = "timeout";

    using DelegatingHandler::DelegatingHandler;
    Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) override;
};

/// Repeats an attempt that failed, up to the property "retries" (1 to 5) more times, 500 ms apart. An answer is never
/// repeated, whatever its status.
class RetryHandler final : public DelegatingHandler {
public:
    static constexpr std::string_view RETRIES_KEY = "retries";
    static constexpr int MAX_RETRIES = 5;
    static constexpr int PauseMilliseconds = 500;

    using DelegatingHandler::DelegatingHandler;
    Task<HttpResponse> SendAsync(Ref<HttpRequestMessage> request, CancellationToken token) override;
};

}  // namespace Quorvel
