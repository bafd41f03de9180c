// The error record of a service call, as the service sends it in the "error" member of its answer.
#pragma once

#include <exception>
#include <string>

#include "runtime/Enum.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {

enum class ServiceErrorType : int32_t {
    None = 0,
    PermissionDenied = 1,
    RequestBalancerSectionNotFound = 11,
    RequestBalancerServerNotFound = 12,
    RequestUriPathNotFound = 16,
    RequestHttpMethodNotSupported = 17,
    SessionRequired = 20,
    SessionBad = 21,
    SessionExpired = 22,
    RequestEncode = 28,
    Request = 29,
    RequestMethod = 30,
    RequestParamRequired = 31,
    Maintenance = 40,
    Application = 50,
    ApplicationMethod = 51,
    ClientIsOffline = 128
};
ENUM_NAMES(ServiceErrorType, None, PermissionDenied, RequestBalancerSectionNotFound, RequestBalancerServerNotFound,
           RequestUriPathNotFound, RequestHttpMethodNotSupported, SessionRequired, SessionBad, SessionExpired,
           RequestEncode, Request, RequestMethod, RequestParamRequired, Maintenance, Application, ApplicationMethod,
           ClientIsOffline);

struct ServiceError final : Object {
    ServiceError() = default;
    ServiceError(ServiceErrorType type, std::string code, std::string message, std::exception_ptr exception = nullptr)
        : type(type), code(std::move(code)), message(std::move(message)), exception(std::move(exception)) {}

    ServiceErrorType Type() const { return type; }
    const std::string& Code() const { return code; }
    const std::string& Message() const { return message; }
    /// Never serialised.
    std::exception_ptr Exception() const { return exception; }

    /// "type", "code", "message".
    static void Describe(TypeBuilder<ServiceError> type);

    ServiceErrorType type = ServiceErrorType::None;
    std::string code;
    std::string message;
    std::exception_ptr exception;
};

}  // namespace Quorvel
