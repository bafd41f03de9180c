// Starts the analytics service when the root initialises its managers: the configuration comes from the analytics
// profile of the server type in use, the service is registered in the common locator for features and the in-process
// server, it gets its standard header, and the chosen log levels are reported through it.
#pragma once

#include <string>
#include <vector>

#include "framework/core/IManager.h"
#include "services/analytics/AnalyticsService.h"

namespace Quorvel {

/// The analytics settings of one server profile.
struct AnalyticsProfile {
    std::string ServerUrl;
    std::string Dataset;
    std::vector<LogLevel> ReportedLogLevels;
};

struct AnalyticsProfileSetup {
    /// The server type it is for, such as "offline" or "production".
    std::string EnvironmentId;
    AnalyticsProfile AnalyticsProfile;
};

class IAnalyticsProfileFactory : public virtual Object {
public:
    /// Throws when there is no setup for the server type in use.
    virtual AnalyticsConfiguration GetConfiguration() const = 0;
};

/// One setup for each server type; the addresses and levels are settings.
class AnalyticsProfileFactory : public IAnalyticsProfileFactory {
public:
    /// The setups of the settings file: "analytics.server_address", "analytics.dataset" and
    /// "analytics.reported_log_levels" (names such as "Warning, Error"), for the server type "server.type".
    static Ref<AnalyticsProfileFactory> FromSettings();

    explicit AnalyticsProfileFactory(std::vector<AnalyticsProfileSetup> setups, std::string serverType)
        : setups(std::move(setups)), serverType(std::move(serverType)) {}

    AnalyticsConfiguration GetConfiguration() const override;

private:
    std::vector<AnalyticsProfileSetup> setups;
    std::string serverType;
};

class AnalyticsManager : public IManager {
public:
    explicit AnalyticsManager(Ref<IAnalyticsProfileFactory> profileFactory = AnalyticsProfileFactory::FromSettings())
        : profileFactory(std::move(profileFactory)) {}
    ~AnalyticsManager() override;

    Task<> Initialize() override;

    const Ref<AnalyticsService>& Service() const { return service; }

private:
    Ref<IAnalyticsProfileFactory> profileFactory;
    Ref<AnalyticsService> service;
    Ref<ILoggerProvider> logProvider;
};

}  // namespace Quorvel
