// Named loggers with message templates, as communication and server code use them. Every entry goes to all providers;
// the first of them is the bridge into the framework's log.
//
//     const Logger logger = LogManager::GetLogger<GearService>();
//     logger.Warning("Item {ItemId} is not owned", id);
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/Format.h"
#include "runtime/Object.h"

namespace Quorvel {

enum class LogLevel : int32_t { Trace, Debug, Information, Warning, Error, Critical, None };
ENUM_NAMES(LogLevel, Trace, Debug, Information, Warning, Error, Critical, None);

/// One entry on its way to the providers; its views last only for the call.
struct LoggerEntry {
    /// The template with its placeholders, whatever their names, filled in order.
    std::string Message() const;

    LogLevel Level = LogLevel::Trace;
    std::string_view Template;
    std::span<const FormatArgument> Arguments;
    std::exception_ptr Error;
    std::string_view EventId = "0";
};

class ILogger : public virtual Object {
public:
    virtual void Log(const LoggerEntry& entry) = 0;
    virtual bool IsEnabled(LogLevel level) const = 0;
};

class ILoggerProvider : public virtual Object {
public:
    /// Asked for every entry, on any thread.
    virtual Ref<ILogger> CreateLogger(const std::string& category) = 0;
};

class Logger {
public:
    explicit Logger(std::string category) : category(std::move(category)) {}

    void Log(const LoggerEntry& entry) const;
    template <class... Args>
    void Log(LogLevel level, std::exception_ptr error, std::string_view text, const Args&... arguments) const {
        const std::array<FormatArgument, sizeof...(Args)> list{FormatArgument(arguments)...};
        Log({.Level = level, .Template = text, .Arguments = list, .Error = std::move(error)});
    }

    void Trace(std::string_view text, const auto&... arguments) const { Log(LogLevel::Trace, {}, text, arguments...); }
    void Debug(std::string_view text, const auto&... arguments) const { Log(LogLevel::Debug, {}, text, arguments...); }
    void Information(std::string_view text, const auto&... arguments) const {
        Log(LogLevel::Information, {}, text, arguments...);
    }
    void Warning(std::string_view text, const auto&... arguments) const {
        Log(LogLevel::Warning, {}, text, arguments...);
    }
    void Warning(std::exception_ptr error, std::string_view text, const auto&... arguments) const {
        Log(LogLevel::Warning, std::move(error), text, arguments...);
    }
    void Error(std::string_view text, const auto&... arguments) const { Log(LogLevel::Error, {}, text, arguments...); }
    void Error(std::exception_ptr error, std::string_view text, const auto&... arguments) const {
        Log(LogLevel::Error, std::move(error), text, arguments...);
    }
    void Critical(std::string_view text, const auto&... arguments) const {
        Log(LogLevel::Critical, {}, text, arguments...);
    }

private:
    std::string category;
};

namespace LogManager {

inline Logger GetLogger(std::string category = "Global") {
    return Logger(std::move(category));
}
/// Named after the type, with its namespace.
Logger GetLogger(const std::type_info& type);
template <class T>
Logger GetLogger() {
    return GetLogger(typeid(T));
}

void AddProvider(Ref<ILoggerProvider> provider);
void RemoveProvider(const Ref<ILoggerProvider>& provider);
/// "[WRN]".
std::string_view ToShortName(LogLevel level);

}  // namespace LogManager
}  // namespace Quorvel
