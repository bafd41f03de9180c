// The error record of a service call, as the service sends it in the "error" member of its answer.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Errors.h"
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
    /// An empty message becomes the name of the type.
    ServiceError(ServiceErrorType type, std::string code, std::string message = {},
                 std::exception_ptr exception = nullptr);

    ServiceErrorType Type() const { return type; }
    const std::string& Code() const { return code; }
    const std::string& Message() const { return message; }
    /// Never serialised.
    std::exception_ptr Exception() const { return exception; }

    /// "Type - CODE - message", or the type's name alone without a code.
    std::string ToString() const;
    /// "TYPE: ", "CODE: ", "MESSAGE: " and, with an exception, its header, message and stack, one line each.
    std::string ToStringFormated() const;

    /// "type", "code", "message".
    static void Describe(TypeBuilder<ServiceError> type);

    ServiceErrorType type = ServiceErrorType::None;
    std::string code;
    std::string message;
    std::exception_ptr exception;
};

/// The error of a service call as an exception. Its message is the error's text.
class ServiceException : public ApplicationException {
public:
    /// The application error "UNDEFINED", named after its type.
    ServiceException();
    /// No message of its own when there is no error.
    explicit ServiceException(Ref<ServiceError> error);
    explicit ServiceException(std::string message);
    ServiceException(ServiceErrorType type, std::string code, std::string message);
    /// The messages are joined as they stand; none gives a line break.
    ServiceException(ServiceErrorType type, std::string code, std::exception_ptr inner,
                     std::optional<std::vector<std::string>> messages);
    /// The message and the inner exception are the exception's own as well.
    ServiceException(std::exception_ptr inner, std::string message);
    ServiceException(ServiceErrorType type, std::exception_ptr inner, std::vector<std::string> messages);
    ServiceException(std::exception_ptr inner, std::vector<std::string> messages);
    /// Carries no error.
    ServiceException(std::string message, std::exception_ptr inner);

    /// May be none.
    const Ref<ServiceError>& Error() const { return error; }

private:
    ServiceException(Ref<ServiceError> error, std::string message, std::exception_ptr inner);

    Ref<ServiceError> error;
};

}  // namespace Quorvel
