#include "framework/core/services/ServiceError.h"

#include "framework/core/ExceptionExtensions.h"

namespace Quorvel {

namespace {

std::string TypeName(ServiceErrorType type) {
    std::string name = EnumName(type);
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : name;
}

std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += message;
    return text;
}

}  // namespace

ServiceError::ServiceError(ServiceErrorType type, std::string code, std::string message, std::exception_ptr exception)
    : type(type),
      code(std::move(code)),
      message(message.empty() ? TypeName(type) : std::move(message)),
      exception(std::move(exception)) {}

std::string ServiceError::ToString() const {
    return code.empty() ? TypeName(type) : TypeName(type) + " - " + code + " - " + message;
}

std::string ServiceError::ToStringFormated() const {
    std::string text = "TYPE: " + TypeName(type) + "\n" + "CODE: " + code + "\n" + "MESSAGE: " + message + "\n";
    if (exception) {
        text += "EX_HEADER: " + ExceptionExtensions::ToHeader(exception) + "\n";
        text += "EX_MESSAGE: " + ExceptionExtensions::ToMessage(exception) + "\n";
        text += "EX_STACK: " + ExceptionExtensions::ToTrace(exception) + "\n";
    }
    return text;
}

ServiceException::ServiceException(Ref<ServiceError> serviceError, std::string message, std::exception_ptr inner)
    : ApplicationException(std::move(message), std::move(inner)), error(std::move(serviceError)) {}

ServiceException::ServiceException()
    : ServiceException(Make<ServiceError>(ServiceErrorType::Application, "UNDEFINED")) {}

ServiceException::ServiceException(Ref<ServiceError> serviceError)
    : ServiceException(serviceError, serviceError ? serviceError->ToString() : std::string(), nullptr) {}

ServiceException::ServiceException(std::string message)
    : ServiceException(Make<ServiceError>(ServiceErrorType::Application, "UNDEFINED", std::move(message))) {}

ServiceException::ServiceException(ServiceErrorType type, std::string code, std::string message)
    : ServiceException(Make<ServiceError>(type, std::move(code), std::move(message))) {}

ServiceException::ServiceException(ServiceErrorType type, std::string code, std::exception_ptr inner,
                                   std::optional<std::vector<std::string>> messages)
    : ServiceException(
          Make<ServiceError>(type, std::move(code), messages ? Joined(*messages) : std::string("\n"), inner)) {}

ServiceException::ServiceException(std::exception_ptr inner, std::string message)
    : ServiceException(Make<ServiceError>(ServiceErrorType::Application, "UNDEFINED", message, inner), message, inner) {
}

ServiceException::ServiceException(ServiceErrorType type, std::exception_ptr inner, std::vector<std::string> messages)
    : ServiceException(Make<ServiceError>(type, "UNDEFINED", Joined(messages), std::move(inner))) {}

ServiceException::ServiceException(std::exception_ptr inner, std::vector<std::string> messages)
    : ServiceException(ServiceErrorType::Application, std::move(inner), std::move(messages)) {}

ServiceException::ServiceException(std::string message, std::exception_ptr inner)
    : ServiceException(nullptr, std::move(message), std::move(inner)) {}

void ServiceError::Describe(TypeBuilder<ServiceError> type) {
    type.Fields(FIELD(type), FIELD(code), FIELD(message));
}

}  // namespace Quorvel
