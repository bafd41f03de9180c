/*
 * Turns log entries into analytics events and hands out one shared logger for each category.
 */
#include "services/analytics/AnalyticsLogger.h"

namespace Quorvel {

void AnalyticsLogger::Log(const LoggerEntry& entry) {
    if (!IsEnabled(entry.Level)) return;
    std::string message;
    try {
        message = entry.Message();
    } catch (const std::exception& error) {
        // An entry whose message cannot be built is still sent, with the error as its text.
        message = std::string("--- Failed formatter ---\n") + error.what();
    }
    auto event = Make<AnalyticsLogEvent>();
    event->CategoryName = categoryName;
    event->LogLevel = std::string(EnumName(entry.Level));
    event->Message = std::move(message);
    service->SendEvent(event);
}

Ref<ILogger> AnalyticsLogProvider::CreateLogger(const std::string& category) {
    if (category.starts_with("Quorvel.Analytics")) {
        return Make<NullLogger>();
    }
    const std::lock_guard lock(mutex);
    // Indexing inserts an empty reference for a new category, so lookup and creation share one
    // lock.
    auto& logger = loggers[category];
    if (!logger) logger = Make<AnalyticsLogger>(category, service, options);
    return logger;
}

}  // namespace Quorvel
