/*
 * Reads the analytics profile from the settings and starts the service with it.
 * AnalyticsManager::Initialize asks the factory for the configuration, then creates, registers and
 * prepares the service; until it has run, Service() is empty.
 */
#include "services/analytics/AnalyticsManager.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/device/Device.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "services/analytics/AnalyticsLogger.h"

namespace Quorvel {

Ref<AnalyticsProfileFactory> AnalyticsProfileFactory::FromSettings() {
    AnalyticsProfile profile{.ServerUrl = Settings::Get("analytics.server_address"),
                             .Dataset = Settings::Get("analytics.dataset")};
    for (const std::string& name : Text::Split(Settings::Get("analytics.reported_log_levels"), ',')) {
        // Splitting "Warning, Error" leaves a space before the second name, hence the trim. Blank
        // parts are skipped, so a blank setting reports no levels.
        const std::string level = Text::Trim(name);
        if (!level.empty()) profile.ReportedLogLevels.push_back(ParseEnum<LogLevel>(level));
    }
    const std::string serverType = Settings::Get("server.type", "offline");
    return Make<AnalyticsProfileFactory>(std::vector{AnalyticsProfileSetup{serverType, std::move(profile)}},
                                         serverType);
}

AnalyticsConfiguration AnalyticsProfileFactory::GetConfiguration() const {
    for (const auto& setup : setups) {
        // The first setup for the server type wins.
        if (setup.EnvironmentId != serverType) continue;
        const auto& profile = setup.AnalyticsProfile;
        return {.Dataset = profile.Dataset,
                .ServerRootUrl = profile.ServerUrl,
                .ReportedLogLevels = profile.ReportedLogLevels};
    }
    Log::Error("Error obtaining analytics profile!");
    throw InvalidOperationException("No analytics profile for the server type " + serverType);
}

AnalyticsManager::~AnalyticsManager() {
    // The provider was added only if levels were configured, and it holds the service, so it is
    // taken out of the log manager here.
    if (logProvider) LogManager::RemoveProvider(logProvider);
}

Task<> AnalyticsManager::Initialize() {
    const AnalyticsConfiguration configuration = profileFactory->GetConfiguration();
    service = AnalyticsServiceFactory::Create(configuration);
    CommonLocator::Register<IAnalyticsService>(Ref<IAnalyticsService>(service));
    service->SetStandardData(
        {.ClientVersion = std::string(Device::AppVersion), .DeviceId = AnalyticsDeviceInfo().DeviceId});
    // Logging is attached only after the header is set, because the service drops events that
    // arrive without one.
    if (!configuration.ReportedLogLevels.empty()) {
        logProvider = Make<AnalyticsLogProvider>(service, AnalyticsLogOptions(configuration.ReportedLogLevels));
        LogManager::AddProvider(logProvider);
    }
    co_return;
}

}  // namespace Quorvel
