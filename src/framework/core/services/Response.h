// One call of a remote service: the request that goes out, and the answer that comes back with the response headers,
// the service's error when it reported one, and the result.
#pragma once

#include <optional>

#include "framework/core/services/ServiceError.h"
#include "framework/net/HeaderTable.h"
#include "runtime/JsonValue.h"
#include "runtime/Uri.h"

namespace Quorvel {

struct Request {
    bool IsEmpty() const { return !Uri; }
    /// "URI:", "HEADERS:" (secret values masked) and "BODY" with the JSON body, one line each.
    std::string ToString() const;

    std::optional<Quorvel::Uri> Uri;
    Ref<HeaderTable> Headers;
    std::optional<JsonValue> Body;
};
using IRequest = Request;

/// What every answer has, whatever its result.
struct IResponse {
    bool HasError() const { return Error && Error->Type() != ServiceErrorType::None; }
    /// "HEADERS:" (secret values masked) and "ERROR:" with the error as JSON, one line each; the result is left out.
    std::string ToString() const;

    Ref<HeaderTable> Headers;
    Ref<ServiceError> Error;
};

template <class T = JsonValue>
struct Response : IResponse {
    T Result{};
};

}  // namespace Quorvel
