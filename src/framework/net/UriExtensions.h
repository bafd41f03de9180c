// The short way to call a remote service: the application's request processor, taken from the service container,
// with the arguments checked; and small query and domain utilities for addresses.
#pragma once

#include <optional>
#include <string_view>

#include "framework/net/RequestMessage.h"
#include "runtime/Uri.h"

namespace Quorvel::UriExtensions {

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
