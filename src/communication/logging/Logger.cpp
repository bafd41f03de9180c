/*
 * Turns log entries into text and passes them to the registered providers. Logger::Log walks a
 * copy of the provider list, asks each provider for its category's logger and hands over the entry
 * if that logger takes the level. The bridge provider, in the list from the start, keeps its
 * loggers in a map, and they forward to the framework's Log. The list and that map have a mutex
 * each.
 */
#include "communication/logging/Logger.h"

#include <algorithm>

#include "communication/logging/LogBridge.h"
#include "framework/logging/Log.h"
#include "runtime/Errors.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

struct Providers {
    std::mutex Mutex;
    std::vector<Ref<ILoggerProvider>> List{Make<LogBridgeLoggerProvider>()};
};

// Never freed: destructors may log while the process ends.
Providers& TheProviders() {
    static Providers& providers = *new Providers;
    return providers;
}

// Copies the list so the lock is free again before any provider runs; one that logs or changes the
// list would otherwise lock the same mutex twice.
std::vector<Ref<ILoggerProvider>> CurrentProviders() {
    const std::lock_guard lock(TheProviders().Mutex);
    return TheProviders().List;
}

/// "{Id} took {Time:N0}" becomes "{0} took {1:N0}".
std::string NumberPlaceholders(std::string_view text) {
    std::string pattern;
    int next = 0;
    while (!text.empty()) {
        const size_t brace = text.find('{');
        if (brace == std::string_view::npos) return pattern += text;

        // An escaped brace is copied as it stands and uses up no number: "{{x}} {Id}" becomes
        // "{{x}} {0}".
        const bool isEscaped = text.substr(brace).starts_with("{{");
        const size_t end = brace + (isEscaped ? 2 : 1);
        pattern += text.substr(0, end);
        text.remove_prefix(end);
        if (isEscaped) continue;

        pattern += std::to_string(next++);
        // Drops the name and keeps the rest, so "Time:N0}" leaves ":N0}". Without an end mark the
        // search gives npos, which min cuts to the text's length.
        text.remove_prefix(std::min(text.find_first_of(",:}"), text.size()));
    }
    return pattern;
}

std::string SafeMessage(const LoggerEntry& entry) {
    try {
        return entry.Message();
    } catch (const std::exception& error) {
        return "--- Failed formatter ---\n" + DescribeError(error);
    }
}

}  // namespace

std::string LoggerEntry::Message() const {
    return Arguments.empty() ? std::string(Template) : FormatList(NumberPlaceholders(Template), Arguments);
}

void Logger::Log(const LoggerEntry& entry) const {
    for (const auto& provider : CurrentProviders()) {
        const Ref<ILogger> logger = provider->CreateLogger(category);
        if (logger->IsEnabled(entry.Level)) logger->Log(entry);
    }
}

Logger LogManager::GetLogger(const std::type_info& type) {
    const std::string& name = TypeOf(type).FullName();
    // Cuts type arguments off, so instances of one template share a category; without '<', npos
    // keeps the whole name.
    return Logger(name.substr(0, name.find('<')));
}

void LogManager::AddProvider(Ref<ILoggerProvider> provider) {
    const std::lock_guard lock(TheProviders().Mutex);
    TheProviders().List.push_back(std::move(provider));
}

void LogManager::RemoveProvider(const Ref<ILoggerProvider>& provider) {
    const std::lock_guard lock(TheProviders().Mutex);
    std::erase(TheProviders().List, provider);
}

std::string_view LogManager::ToShortName(LogLevel level) {
    constexpr std::string_view tags[] = {"[TRC]", "[DBG]", "[INF]", "[WRN]", "[ERR]", "[CRT]"};
    // None is 6, one past the last tag, and gives "[UNK]"; a negative value turns into a huge
    // index and does the same.
    const auto index = static_cast<size_t>(level);
    return index < std::size(tags) ? tags[index] : "[UNK]";
}

void LogBridgeLogger::Log(const LoggerEntry& entry) {
    // A string_view need not end in a null character, so the id is copied before c_str() is taken.
    const std::string eventId(entry.EventId);
    const LogSite site{eventId.c_str(), categoryName.c_str()};
    const std::string message = SafeMessage(entry);
    switch (entry.Level) {
        case LogLevel::Trace:
        case LogLevel::Information: return Log::Trace(entry.Error, message, {}, {}, site);
        case LogLevel::Debug:
        case LogLevel::None:
            // The error goes into the text here, as this call is given no exception.
            return Log::Debug(entry.Error ? message + "\n" + DescribeError(entry.Error) : message, {}, {}, site);
        case LogLevel::Warning: return Log::Warning(entry.Error, message, {}, {}, site);
        case LogLevel::Error:
        case LogLevel::Critical: return Log::Error(entry.Error, message, {}, {}, site);
    }
    throw ArgumentOutOfRangeException("logLevel");
}

bool LogBridgeLogger::IsEnabled(LogLevel level) const {
    if (level < config.MinLevel) return false;
    // A list that is set but empty enables no level.
    return !config.EnabledLevels || std::ranges::count(*config.EnabledLevels, level) > 0;
}

Ref<ILogger> LogBridgeLoggerProvider::CreateLogger(const std::string& category) {
    const std::lock_guard lock(mutex);
    // The key is upper case but the logger keeps the first spelling: "Shop" and then "SHOP" both
    // give the logger named "Shop".
    Ref<ILogger>& logger = loggers[Text::ToUpper(category)];
    if (!logger) logger = Make<LogBridgeLogger>(category, config);
    return logger;
}

}  // namespace Quorvel
