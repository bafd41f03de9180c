// The three texts that every log record makes of an error (header, message, trace), and ways to attach details to an
// error on its way up.
#pragma once

#include <array>
#include <concepts>
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/Item.h"
#include "runtime/Errors.h"

namespace Quorvel {

template <class TRecord>
class IStringSearcher;

/// A required argument, or a property of one, is missing.
class ParameterException : public Exception {
public:
    explicit ParameterException(std::string_view argument, std::source_location site = std::source_location::current());
    ParameterException(std::string_view argument, std::string_view property,
                       std::source_location site = std::source_location::current());
};

QUORVEL_EXCEPTION(ValueIsNullException, Exception, "Value is null.");

namespace ExceptionExtensions {

/// "Channel.Send [TimeoutException]", or "?.?" for the place when it is not known.
std::string ToHeader(const std::exception& error);
/// The messages with their details. Those of a chain are numbered, the innermost first.
std::string ToMessage(const std::exception& error, bool html = false);
std::string ToTrace(const std::exception& error, bool html = false);

// No error gives the empty text.
std::string ToHeader(const std::exception_ptr& error);
std::string ToMessage(const std::exception_ptr& error, bool html = false);
std::string ToTrace(const std::exception_ptr& error, bool html = false);

/// Sets a detail, unless its name is empty. Returns the error, so that one expression can fill and throw it.
template <class E>
    requires std::derived_from<std::remove_cvref_t<E>, Exception>
E&& Include(E&& error, std::string name, std::string value) {
    if (!name.empty()) error.Data.Set(std::move(name), std::move(value));
    return std::forward<E>(error);
}

template <class E, class Items = std::initializer_list<Item>>
    requires std::derived_from<std::remove_cvref_t<E>, Exception>
E&& Include(E&& error, const Items& items) {
    for (const Item& item : items) error.Data.Set(item.Name, item.Value);
    return std::forward<E>(error);
}

/// Adds the current call stack to the throw site, as the detail "TRACE". The first such trace stays.
const Exception& IncludeTrace(const Exception& error);

// An error that is no Exception has no place for details, and stays as it is.
std::exception_ptr Include(std::exception_ptr error, std::string name, std::string value);
std::exception_ptr IncludeTrace(std::exception_ptr error);

/// The filtered call stack, one frame a line, from the caller on.
std::string GetStackTrace(int skipFrames = 0);

/// The call stack as addresses, cheap to take; DescribeStack gives it the text of GetStackTrace when it is needed.
struct CallStack {
    std::array<void*, 64> Frames{};
    int Count = 0;
};
CallStack CaptureStack(int skipFrames = 0);
std::string DescribeStack(const CallStack& stack);
/// The same text, put into `text` in its own room.
void DescribeStack(const CallStack& stack, std::string& text);

/// Drops the lines in which `skipFrames` finds anything, and cuts from the others what `skipSections` finds. By
/// default those are the frames of the task machinery and of event dispatch, and empty placeholders.
std::string FilterStackTrace(std::string_view trace, const IStringSearcher<None>* skipFrames = nullptr,
                             const IStringSearcher<None>* skipSections = nullptr);

}  // namespace ExceptionExtensions
}  // namespace Quorvel
