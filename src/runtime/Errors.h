// The error base and the general kinds of error. They are thrown by value, caught by reference, and stored or
// nested as std::exception_ptr.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quorvel {

/// Named details that travel with an error, in the order they were first set.
class ExceptionData {
public:
    using Entry = std::pair<std::string, std::string>;

    void Set(std::string key, std::string value);
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

class Exception : public std::exception {
public:
    explicit Exception(std::string message = "An error occurred.", std::exception_ptr inner = nullptr,
                       std::source_location site = std::source_location::current());
    Exception(const Exception&);
    Exception& operator=(const Exception&);
    ~Exception() override;

    const char* what() const noexcept override { return Message.c_str(); }
    /// The short name of the error's class, such as "FormatException".
    std::string TypeName() const;
    /// Where it was thrown: "at function (File.cpp:12)".
    std::string StackTrace() const;
    /// Type, message and throw site, followed by those of the inner errors.
    virtual std::string ToString() const;

    std::string Message;
    std::exception_ptr InnerException;
    /// Mutable so that a handler can add to an error on its way up.
    mutable ExceptionData Data;
    std::source_location Site;
};

/// Declares an error kind that adds nothing to its base but a name and a default message.
#define QUORVEL_EXCEPTION(Name, Base, DefaultMessage)                                           \
    class Name : public Base {                                                                  \
    public:                                                                                     \
        explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = nullptr, \
                      std::source_location site = std::source_location::current())              \
            : Base(std::move(message), std::move(inner), site) {}                               \
    }

QUORVEL_EXCEPTION(ApplicationException, Exception, "Error in the application.");
QUORVEL_EXCEPTION(InvalidOperationException, Exception, "The operation is not valid in the current state.");
QUORVEL_EXCEPTION(NotSupportedException, Exception, "The operation is not supported.");
QUORVEL_EXCEPTION(NotImplementedException, Exception, "The operation is not implemented.");
QUORVEL_EXCEPTION(FormatException, Exception, "The text is not in a correct format.");
QUORVEL_EXCEPTION(OverflowException, Exception, "The value is too large or too small.");
QUORVEL_EXCEPTION(DivideByZeroException, Exception, "Attempted to divide by zero.");
QUORVEL_EXCEPTION(InvalidCastException, Exception, "The cast is not valid.");
QUORVEL_EXCEPTION(KeyNotFoundException, Exception, "The key was not present in the map.");
QUORVEL_EXCEPTION(IndexOutOfRangeException, Exception, "The index was outside the bounds of the list.");
QUORVEL_EXCEPTION(NullReferenceException, Exception, "An empty reference was used.");
QUORVEL_EXCEPTION(TimeoutException, Exception, "The operation has timed out.");
QUORVEL_EXCEPTION(OperationCanceledException, Exception, "The operation was canceled.");
QUORVEL_EXCEPTION(UnauthorizedAccessException, Exception, "Access is denied.");
QUORVEL_EXCEPTION(InvalidDataException, Exception, "The data is not valid.");
QUORVEL_EXCEPTION(IOException, Exception, "An input or output error occurred.");
QUORVEL_EXCEPTION(FileNotFoundException, IOException, "The file was not found.");
QUORVEL_EXCEPTION(DirectoryNotFoundException, IOException, "The folder was not found.");
QUORVEL_EXCEPTION(EndOfStreamException, IOException, "Attempted to read past the end of the stream.");
QUORVEL_EXCEPTION(ObjectDisposedException, InvalidOperationException, "The object has been disposed.");

class ArgumentException : public Exception {
public:
    explicit ArgumentException(std::string message = "The argument is not valid.", std::string paramName = {},
                               std::source_location site = std::source_location::current());
    ArgumentException(std::string message, std::exception_ptr inner,
                      std::source_location site = std::source_location::current());

    std::string ToString() const override;

    std::string ParamName;
};

/// The parameter's name comes first here, as it is usually all there is to say.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName = {}, std::string message = "The value cannot be null.",
                                   std::source_location site = std::source_location::current());
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName = {},
                                         std::string message = "The argument is out of the range of valid values.",
                                         std::source_location site = std::source_location::current());
};

class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> errors,
                                std::source_location site = std::source_location::current());
    AggregateException(std::string message, std::vector<std::exception_ptr> errors,
                       std::source_location site = std::source_location::current());

    std::vector<std::exception_ptr> InnerExceptions;
};

/// Unwinds a task whose scope was closed. It is deliberately no std::exception, so that
/// `catch (const std::exception&)` passes it on; a `catch (...)` around a wait must rethrow it.
/// The task then ends as cancelled, and those outside the scope see an OperationCanceledException.
struct ScopeClosed {};

/// The stored error as a T, or null. The pointer is valid while `error` is held.
template <class T = Exception>
const T* ErrorAs(const std::exception_ptr& error) noexcept {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const T& match) {
        return &match;
    } catch (...) {
        return nullptr;
    }
}

/// True for OperationCanceledException and ScopeClosed.
bool IsCancellation(const std::exception_ptr& error) noexcept;
std::string ErrorMessage(const std::exception_ptr& error);
/// Exception::ToString for any error.
std::string DescribeError(const std::exception_ptr& error);
std::string DescribeError(const std::exception& error);

namespace Detail {
/// A type's name without its namespaces, for messages.
std::string ShortNameOf(const std::type_info& type);
}  // namespace Detail

}  // namespace Quorvel

namespace Tarnwick {
using namespace Quorvel;
}
