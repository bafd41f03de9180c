// Carries the entries of named loggers into the framework's log.
#pragma once

#include <map>
#include <mutex>

#include "communication/logging/Logger.h"

namespace Quorvel {

struct LogBridgeConfiguration {
    LogLevel MinLevel = LogLevel::Trace;
    /// None means all.
    std::optional<std::vector<LogLevel>> EnabledLevels;
};

class LogBridgeLogger final : public ILogger {
public:
    LogBridgeLogger(std::string categoryName, LogBridgeConfiguration config)
        : categoryName(std::move(categoryName)), config(std::move(config)) {}

    void Log(const LoggerEntry& entry) override;
    bool IsEnabled(LogLevel level) const override;

private:
    const std::string categoryName;
    const LogBridgeConfiguration config;
};

/// Keeps one logger for each category, whatever its case.
class LogBridgeLoggerProvider final : public ILoggerProvider {
public:
    explicit LogBridgeLoggerProvider(LogBridgeConfiguration config = {}) : config(std::move(config)) {}

    Ref<ILogger> CreateLogger(const std::string& category) override;

private:
    const LogBridgeConfiguration config;
    std::mutex mutex;
    std::map<std::string, Ref<ILogger>> loggers;
};

}  // namespace Quorvel
