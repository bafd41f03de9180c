// The answer of a service call: the response headers, the service's error when it reported one, and the result.
#pragma once

#include "framework/core/services/ServiceError.h"
#include "framework/net/HeaderTable.h"

namespace Quorvel {

template <class T>
struct Response {
    bool HasError() const { return Error && Error->Type() != ServiceErrorType::None; }

    Ref<HeaderTable> Headers;
    Ref<ServiceError> Error;
    T Result{};
};

}  // namespace Quorvel
