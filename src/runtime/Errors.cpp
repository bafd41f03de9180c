/*
 * Builds and describes errors. An Exception keeps its message, cause and throw site as plain
 * fields, and text is put together only when asked for. ToString and DescribeError call each other
 * down the chain of causes, so one call on the outermost error reports every nested one. Errors of
 * foreign types go through the same path, with what() standing in for the message.
 */
#include "runtime/Errors.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace Quorvel {

void ExceptionData::Set(std::string key, std::string value) {
    // Replacing in place keeps the entry's position and the key unique, which lets Remove expect
    // at most one match.
    const auto found = std::ranges::find(entries, key, &Entry::first);
    if (found != entries.end()) {
        found->second = std::move(value);
    } else {
        entries.emplace_back(std::move(key), std::move(value));
    }
}

// The pointer leads into the vector, so a later Set or Remove can invalidate it.
const std::string* ExceptionData::Find(std::string_view key) const {
    const auto found = std::ranges::find(entries, key, &Entry::first);
    return found != entries.end() ? &found->second : nullptr;
}

bool ExceptionData::Remove(std::string_view key) {
    return std::erase_if(entries, [key](const Entry& entry) { return entry.first == key; }) > 0;
}

// Derived constructors must pass their own `site` on; the default argument, evaluated here, would
// name the constructor and not the throw.
Exception::Exception(std::string message, std::exception_ptr inner, std::source_location site)
    : Message(std::move(message)), InnerException(std::move(inner)), Site(site) {}
Exception::Exception(const Exception&) = default;
Exception& Exception::operator=(const Exception&) = default;
Exception::~Exception() = default;

std::string Exception::TypeName() const {
    // typeid sees the dynamic type, so derived kinds need no override.
    return Detail::ShortNameOf(typeid(*this));
}

std::string Exception::StackTrace() const {
    const std::string path = Site.file_name();
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is kept.
    const std::string file = path.substr(path.rfind('/') + 1);
    return std::string("at ") + Site.function_name() + " (" + file + ":" + std::to_string(Site.line()) + ")";
}

std::string Exception::ToString() const {
    std::string text = TypeName() + ": " + Message + "\n  " + StackTrace();
    if (InnerException) text += "\ncaused by " + DescribeError(InnerException);
    return text;
}

ArgumentException::ArgumentException(std::string message, std::string paramName, std::source_location site)
    : Exception(std::move(message), nullptr, site), ParamName(std::move(paramName)) {}

ArgumentException::ArgumentException(std::string message, std::exception_ptr inner, std::source_location site)
    : Exception(std::move(message), std::move(inner), site) {}

// The parameter line comes last, after the whole chain of causes.
std::string ArgumentException::ToString() const {
    return Exception::ToString() + (ParamName.empty() ? "" : "\n  parameter: " + ParamName);
}

ArgumentNullException::ArgumentNullException(std::string paramName, std::string message, std::source_location site)
    : ArgumentException(std::move(message), std::move(paramName), site) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string message,
                                                         std::source_location site)
    : ArgumentException(std::move(message), std::move(paramName), site) {}

AggregateException::AggregateException(std::vector<std::exception_ptr> errors, std::source_location site)
    : AggregateException("One or more errors occurred.", std::move(errors), site) {}

AggregateException::AggregateException(std::string message, std::vector<std::exception_ptr> errors,
                                       std::source_location site)
    : Exception(std::move(message), errors.empty() ? nullptr : errors.front(), site),
      InnerExceptions(std::move(errors)) {}

bool IsCancellation(const std::exception_ptr& error) noexcept {
    // An AggregateException holding only cancellations is not one itself.
    return ErrorAs<OperationCanceledException>(error) || ErrorAs<ScopeClosed>(error);
}

std::string ErrorMessage(const std::exception_ptr& error) {
    if (!error) return {};
    const auto* known = ErrorAs<std::exception>(error);
    return known ? known->what() : "Unknown error.";
}

std::string DescribeError(const std::exception_ptr& error) {
    const auto* known = ErrorAs<std::exception>(error);
    // Null gives an empty text; a thrown value that is no std::exception gives "Unknown error."
    return known ? DescribeError(*known) : ErrorMessage(error);
}

std::string DescribeError(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->ToString();
    return Detail::ShortNameOf(typeid(error)) + ": " + error.what();
}

std::string Detail::ShortNameOf(const std::type_info& type) {
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
    const std::string name = demangled ? demangled : type.name();
    std::free(demangled);
    // Searching back from the first '<' leaves template arguments whole:
    // "Quorvel::Box<Quorvel::Item>" becomes "Box<Quorvel::Item>". Without a '<', the search starts
    // at the end.
    const size_t separator = name.rfind("::", name.find('<'));
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace Quorvel
