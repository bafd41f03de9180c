// The writing family: each member tests its section, builds the header and hands on.
#include "framework/logging/Log.h"
#include "framework/logging/LogWriter.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

/// The header of a write, in a text that the thread keeps with its room: the write copies it before anything that it
/// calls can write again.
std::string_view HeaderOf(LogSite site, std::string_view suffix) {
    thread_local std::string header;
    LogWriter::MakeHeader(header, site.Member, site.File, suffix);
    return header;
}

}  // namespace

LoggedError::LoggedError(const std::exception_ptr& error) : Error(ErrorAs<std::exception>(error)) {}

std::string Log::GetHeader(std::string_view callerName, std::string_view callerFile, std::string_view headerSuffix) {
    std::string header;
    LogWriter::MakeHeader(header, callerName, callerFile, headerSuffix);
    return header;
}

void LogWriter::MakeHeader(std::string& header, std::string_view callerName, std::string_view callerFile,
                           std::string_view headerSuffix) {
    const auto isInside = [](size_t position) { return position > 0 && position != std::string_view::npos; };
    if (const size_t slash = callerFile.find_last_of("/\\"); isInside(slash)) callerFile.remove_prefix(slash + 1);
    if (const size_t dot = callerFile.rfind('.'); isInside(dot)) callerFile = callerFile.substr(0, dot);

    // A suffix that is given, even an empty one, adds its dot; only the absent one (the default, with no text behind
    // it) adds none.
    const bool suffixed = headerSuffix.data() != nullptr;
    header.clear();
    // Made in one block, where a long header grew through two.
    header.reserve(callerFile.size() + 2 + callerName.size() + (suffixed ? 1 + headerSuffix.size() : 0));
    header.append(callerFile).append("::").append(callerName);
    if (suffixed) header.append(".").append(headerSuffix);
}

void Log::Error(std::string_view message, std::string_view headerSuffix, LogExtras extras, LogSite site) {
    Error(LoggedError(), message, headerSuffix, extras, site);
}

void Log::Error(LoggedError error, std::string_view message, std::string_view headerSuffix, LogExtras extras,
                LogSite site) {
    LogWriter::Write(LogMessageType::Error, HeaderOf(site, headerSuffix), message, {}, error, extras);
}

void Log::Warning(std::string_view message, std::string_view headerSuffix, LogExtras extras, LogSite site) {
    Warning(LoggedError(), message, headerSuffix, extras, site);
}

void Log::Warning(LoggedError error, std::string_view message, std::string_view headerSuffix, LogExtras extras,
                  LogSite site) {
    LogWriter::Write(LogMessageType::Warning, HeaderOf(site, headerSuffix), message, {}, error, extras);
}

void Log::Trace(std::string_view message, std::string_view headerSuffix, LogExtras extras, LogSite site) {
    Trace(LoggedError(), message, headerSuffix, extras, site);
}

void Log::Trace(LoggedError error, std::string_view message, std::string_view headerSuffix, LogExtras extras,
                LogSite site) {
    LogWriter::Write(LogMessageType::Trace, HeaderOf(site, headerSuffix), message, {}, error, extras);
}

void Log::Debug(std::string_view message, std::string_view headerSuffix, LogExtras extras, LogSite site) {
    if (IsDebugEnabled())
        LogWriter::Write(LogMessageType::Debug, HeaderOf(site, headerSuffix), message, {}, {}, extras);
}

void Log::WarningConditional(std::string_view section, std::string_view message, std::string_view headerSuffix,
                             LogExtras extras, LogSite site) {
    if (IsEnabled(section)) Warning(message, headerSuffix, extras, site);
}

void Log::WarningConditional(std::string_view section, LoggedError error, std::string_view message,
                             std::string_view headerSuffix, LogExtras extras, LogSite site) {
    if (IsEnabled(section)) Warning(error, message, headerSuffix, extras, site);
}

void Log::TraceConditional(std::string_view section, std::string_view message, std::string_view headerSuffix,
                           LogExtras extras, LogSite site) {
    TraceConditional(section, LoggedError(), message, headerSuffix, extras, site);
}

void Log::TraceConditional(std::string_view section, LoggedError error, std::string_view message,
                           std::string_view headerSuffix, LogExtras extras, LogSite site) {
    if (!IsEnabled(section)) return;
    const std::string member = std::string(site.Member).append("<").append(section).append(">");
    Trace(error, message, headerSuffix, extras, {member.c_str(), site.File});
}

void Log::DebugConditional(std::string_view section, std::string_view message, std::string_view headerSuffix,
                           LogExtras extras, LogSite site) {
    if (IsEnabled(section)) Debug(message, headerSuffix, extras, site);
}

void Log::Write(LogMessageType type, std::string_view header, std::string_view message, std::string_view trace,
                LogWriteOptions options) {
    LogWriter::Write(type, header, message, trace, {}, {.Options = options});
}

}  // namespace Quorvel
