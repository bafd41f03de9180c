// Turns the entries of named loggers at the chosen levels into analytics events, so that they reach the analytics
// server through the analytics service. The analytics manager adds the provider when its profile names levels.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "communication/logging/Logger.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Quorvel {

struct AnalyticsLogOptions {
    explicit AnalyticsLogOptions(const std::vector<LogLevel>& levels)
        : AllowedLogLevels(levels.begin(), levels.end()) {}

    std::set<LogLevel> AllowedLogLevels;
};

class AnalyticsLogger final : public ILogger {
public:
    AnalyticsLogger(std::string categoryName, Ref<IAnalyticsService> service, AnalyticsLogOptions options)
        : categoryName(std::move(categoryName)), service(std::move(service)), options(std::move(options)) {}

    /// One event for each entry at an allowed level.
    void Log(const LoggerEntry& entry) override;
    bool IsEnabled(LogLevel level) const override { return options.AllowedLogLevels.contains(level); }

private:
    const std::string categoryName;
    const Ref<IAnalyticsService> service;
    const AnalyticsLogOptions options;
};

/// Writes nothing.
class NullLogger final : public ILogger {
public:
    void Log(const LoggerEntry&) override {}
    bool IsEnabled(LogLevel) const override { return false; }
};

class AnalyticsLogProvider final : public ILoggerProvider {
public:
    AnalyticsLogProvider(Ref<IAnalyticsService> service, AnalyticsLogOptions options)
        : service(std::move(service)), options(std::move(options)) {}

    /// One logger for each category; the analytics package's own categories get one that writes nothing, so that
    /// its entries never become events.
    Ref<ILogger> CreateLogger(const std::string& category) override;

private:
    const Ref<IAnalyticsService> service;
    const AnalyticsLogOptions options;
    std::mutex mutex;
    std::map<std::string, Ref<ILogger>> loggers;
};

}  // namespace Quorvel
