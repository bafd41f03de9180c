// The static logger. It may be called from any thread, at any time, and never throws. Records go to the runtime's
// diagnostics sink and, while an application runs, to its log processors; the sink's other reports then join them.
//
//     Log::Warning(Format("No sound named {0}", name));
//     catch (const std::exception& error) { Log::Error(error, "Could not save"); }
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace Quorvel {

class DateTime;
class DiagnosticsOptions;
class IContext;
class ILogProcessor;
class LogMessage;
class TimeSpan;
template <class Signature>
class Multicast;

enum class LogMessageType : int32_t { None = 0, Error = 1, Warning = 2, Trace = 8, Debug = 16 };
ENUM_NAMES(LogMessageType, None, Error, Warning, Trace, Debug);

enum class LogWriteOptions : int32_t { None = 1, ForceIncludeStackTrace = 2, SkipMessageReceivedCallback = 4 };
ENUM_FLAGS(LogWriteOptions, None, ForceIncludeStackTrace, SkipMessageReceivedCallback);

/// The caller's member and source file, which make a record's header.
struct LogSite {
    static constexpr LogSite Current(const char* member = __builtin_FUNCTION(), const char* file = __builtin_FILE()) {
        return {member, file};
    }

    const char* Member;
    const char* File;
};

/// A view of an error, whether caught or stored.
struct LoggedError {
    LoggedError() = default;
    LoggedError(const std::exception& error) : Error(&error) {}
    LoggedError(const std::exception_ptr& error);

    const std::exception* Error = nullptr;
};

/// The rarely needed arguments of a write. With no context, the registered game context names the user.
struct LogExtras {
    const IContext* Context = nullptr;
    LogWriteOptions Options = LogWriteOptions::None;
};

class Log {
public:
    // A record's header is "File::Member", followed by ".suffix" when there is one.
    static void Error(std::string_view message, std::string_view headerSuffix = {}, LogExtras extras = {},
                      LogSite site = LogSite::Current());
    static void Error(LoggedError error, std::string_view message = {}, std::string_view headerSuffix = {},
                      LogExtras extras = {}, LogSite site = LogSite::Current());
    static void Warning(std::string_view message, std::string_view headerSuffix = {}, LogExtras extras = {},
                        LogSite site = LogSite::Current());
    static void Warning(LoggedError error, std::string_view message = {}, std::string_view headerSuffix = {},
                        LogExtras extras = {}, LogSite site = LogSite::Current());
    static void Trace(std::string_view message, std::string_view headerSuffix = {}, LogExtras extras = {},
                      LogSite site = LogSite::Current());
    static void Trace(LoggedError error, std::string_view message = {}, std::string_view headerSuffix = {},
                      LogExtras extras = {}, LogSite site = LogSite::Current());
    /// Writes only while the section "debug" is enabled.
    static void Debug(std::string_view message, std::string_view headerSuffix = {}, LogExtras extras = {},
                      LogSite site = LogSite::Current());

    // These write only while their section is enabled.
    static void WarningConditional(std::string_view section, std::string_view message,
                                   std::string_view headerSuffix = {}, LogExtras extras = {},
                                   LogSite site = LogSite::Current());
    static void WarningConditional(std::string_view section, LoggedError error, std::string_view message = {},
                                   std::string_view headerSuffix = {}, LogExtras extras = {},
                                   LogSite site = LogSite::Current());
    static void TraceConditional(std::string_view section, std::string_view message, std::string_view headerSuffix = {},
                                 LogExtras extras = {}, LogSite site = LogSite::Current());
    static void TraceConditional(std::string_view section, LoggedError error, std::string_view message = {},
                                 std::string_view headerSuffix = {}, LogExtras extras = {},
                                 LogSite site = LogSite::Current());
    static void DebugConditional(std::string_view section, std::string_view message, std::string_view headerSuffix = {},
                                 LogExtras extras = {}, LogSite site = LogSite::Current());

    /// Writes a record whose header and trace the caller chooses.
    static void Write(LogMessageType type, std::string_view header, std::string_view message,
                      std::string_view trace = {}, LogWriteOptions options = LogWriteOptions::None);

    /// False for every section until the pipeline runs.
    static bool IsEnabled(std::string_view section);
    static bool IsDebugEnabled() { return IsEnabled("debug"); }
    /// Replaces the enabled sections of the running pipeline; "*" enables all, and none changes nothing.
    static void SetOptions(const std::optional<std::vector<std::string>>& includeSections);

    /// Whether the time since `start` (UTC), or the duration, is long enough to be worth reporting.
    static bool IsLimitedDuration(DateTime start);
    static bool IsLimitedDuration(TimeSpan duration);

    /// Raised for each record at once, on the writing thread.
    static Multicast<void(Ref<LogMessage>)>& OnMessageReceived();

    static std::string GetHeader(std::string_view callerName, std::string_view callerFile,
                                 std::string_view headerSuffix = {});
    static std::string GetState(std::string_view format = {});

    /// Starts the pipeline and hands it the records written so far. For the application host.
    static void Create(const std::vector<Ref<ILogProcessor>>& processors, Ref<DiagnosticsOptions> options);
    static void Destroy();

private:
    static void Write(LogMessageType type, std::string header, std::string_view message, std::string_view trace,
                      LoggedError error, LogExtras extras);
};

}  // namespace Quorvel
