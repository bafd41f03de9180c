// The short way to call a remote service: the application's request processor, taken from the service container,
// with the arguments checked; and small query and domain utilities for addresses.
#pragma once

#include <optional>
#include <string_view>

#include "framework/core/services/Response.h"
#include "framework/net/RequestMessage.h"
#include "runtime/Json.h"
#include "runtime/Uri.h"

namespace Quorvel::UriExtensions {

namespace Detail {

/// What the typed call reads: the answer's headers, the service's error and the "result" member.
struct ServiceAnswer {
    Ref<HeaderTable> Headers;
    Ref<ServiceError> Error;
    JsonValue Result;
};

Task<ServiceAnswer> CallServiceAsync(std::optional<Uri> self, Ref<HeaderTable> headers, std::optional<JsonValue> body);

}  // namespace Detail

/// Sends `body` as JSON and reads the answer's "error" and "result". A POST or PUT needs a body. An error status
/// whose answer names no service error fails the call, naming the status.
template <class T>
Task<Response<T>> CallAsync(std::optional<Uri> self, Ref<HeaderTable> headers, std::optional<JsonValue> body) {
    Detail::ServiceAnswer answer =
        co_await Detail::CallServiceAsync(std::move(self), std::move(headers), std::move(body));
    Response<T> response;
    response.Headers = std::move(answer.Headers);
    response.Error = std::move(answer.Error);
    if (!answer.Result.IsNull()) response.Result = FromJsonValue<T>(answer.Result);
    co_return response;
}

Task<CallResponse> CallAsync(std::optional<Uri> self, Ref<HeaderTable> headers,
                             std::optional<ByteArray> body = std::nullopt);
/// The caller disposes of the answer.
Task<RequestMessage> CallAsync(std::optional<Uri> self, RequestMessage request);

/// The last two labels of the host: "example.org" for "a.b.example.org".
std::string GetMainDomain(const Uri& self);
/// Sets the pair in the query, in place of any pair of that name in any letter case.
Uri AppendQuery(const Uri& self, std::string_view key, std::string_view value);
/// Leaves out the pairs whose name is exactly `key`.
Uri RemoveQueryKey(const Uri& self, std::string_view key);

}  // namespace Quorvel::UriExtensions
