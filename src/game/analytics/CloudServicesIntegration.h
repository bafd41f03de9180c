// The game's adapter to the platform's usage-analytics, remote-configuration and crash-reporting services: it sets
// them up, fetches the remote values in the background, and reads the A/B tests and the data variant from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/analytics/AnalyticsHubManager.h"
#include "platform/services/PlatformServices.h"

namespace Tarnwick {

class CloudServicesIntegration final : public Object {
public:
    static constexpr double REMOTE_CONFIG_EXPIRATION_HOURS = 12.0;
    /// How long the data-variant step waits for the remote values, in game seconds.
    static constexpr float DataVariantWaitSeconds = 2.0f;
    /// The server type of the active profile, which A/B-test keys end with.
    static constexpr std::string_view ServerType = "production";

    struct AbMetaData {
        std::string ExperimentId;
        std::string StartDate;
        std::string Description;
        bool operator==(const AbMetaData&) const = default;
    };

    explicit CloudServicesIntegration(IAnalyticsHubManager& analytics) : analytics(&analytics) {}

    Task<> Initialize();
    Task<> InitializeServices();
    Task<> SetRemoteConfigDefaults();
    Task<> FetchRemoteConfig();
    Task<> ActivateRetrievedRemoteConfigValues(bool fetched);
    /// Waits up to two game seconds for the remote values, then reports each A/B test and reads the data variant.
    Task<> SetDataVariant();
    void SetUser(const std::string& userUniqueId);

    const std::vector<std::string>& GetVariants() const { return variantData; }
    const std::optional<std::string>& DataVariant() const { return dataVariant; }
    Tarnwick::RemoteConfigState RemoteConfigState = Tarnwick::RemoteConfigState::Uninitialized;

    void SetupVariantData(const Platform::Parameters& values, const std::string& testKey);
    /// The variant without one leading underscore; none for a blank one.
    static std::optional<std::string> NonUnderlinedVariant(const std::optional<std::string>& variant);
    std::optional<AbMetaData> CollectMetaData(const Platform::Parameters& values, const std::string& testKey) const;

private:
    bool HasServices() const { return servicesReady; }

    IAnalyticsHubManager* analytics;
    bool servicesReady = false;
    std::optional<std::string> dataVariant;
    std::vector<std::string> variantData;
};

}  // namespace Tarnwick
