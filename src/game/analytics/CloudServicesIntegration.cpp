/*
 * Setup and evaluation are two stages that meet in RemoteConfigState. Initialize checks the
 * services, sets the defaults and starts the fetch without awaiting it; the fetch writes its
 * outcome to that state. SetDataVariant polls the state once a frame, then walks the remote
 * values, reports the tests to the analytics hub and hands the data variant to the game context as
 * its segment. InitializeServices has to run before the steps that use remote values, since they
 * check the flag it sets.
 */
#include "game/analytics/CloudServicesIntegration.h"

#include "framework/core/CommonLocator.h"
#include "framework/core/Principal.h"

#include "framework/logging/Log.h"
#include "platform/scene/Clock.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"

namespace Tarnwick {
namespace {

// Both comparisons ignore case. "ab_test_shop_production" is a test, while
// "ab_test_shop_production_meta" is not, so SetDataVariant skips the meta entries.
bool IsAbTestKey(std::string_view key) {
    return Text::StartsWithIgnoreCase(key, "ab_test_") &&
           Text::EndsWithIgnoreCase(key, CloudServicesIntegration::ServerType);
}

std::string DataKey() {
    return "ab_test_data_" + std::string(CloudServicesIntegration::ServerType);
}

std::vector<std::string> SplitMeta(const std::string& value) {
    return Text::Split(Text::Trim(value), '|');
}

}  // namespace

Task<> CloudServicesIntegration::Initialize() {
    // A repeated Initialize must not keep the earlier outcome, or SetDataVariant would stop
    // waiting before the new fetch has ended.
    RemoteConfigState = Tarnwick::RemoteConfigState::Uninitialized;
    const double started = FrameTime::PreciseNow();
    co_await InitializeServices();
    Log::Debug("Cloud services set up in " +
               std::to_string(static_cast<int>((FrameTime::PreciseNow() - started) * 1000)) + " ms");
    co_await SetRemoteConfigDefaults();
    FetchRemoteConfig().Forget();
}

Task<> CloudServicesIntegration::InitializeServices() {
    const auto& services = Platform::Services();
    servicesReady = services.RemoteValues && services.UsageAnalytics && services.CrashReports;
    // Missing services do not stop Initialize: the later steps see the flag, log an error of their
    // own and return.
    if (!servicesReady) Log::Error("Cloud services are unavailable: their dependencies are missing");
    co_return;
}

Task<> CloudServicesIntegration::SetRemoteConfigDefaults() {
    if (!HasServices()) {
        Log::Error("Cloud services must not be used before they are initialised");
        co_return;
    }
    Platform::Services().RemoteValues->SetDefaults({});
    co_return;
}

Task<> CloudServicesIntegration::FetchRemoteConfig() {
    if (!HasServices()) {
        Log::Error("Cloud services must not be used before they are initialised");
        co_return;
    }
    Log::Debug("Fetching remote data");
    const bool fetched =
        co_await Platform::Services().RemoteValues->Fetch(TimeSpan::FromHours(REMOTE_CONFIG_EXPIRATION_HOURS));
    co_await ActivateRetrievedRemoteConfigValues(fetched);
}

Task<> CloudServicesIntegration::ActivateRetrievedRemoteConfigValues(bool fetched) {
    if (!fetched) {
        RemoteConfigState = Tarnwick::RemoteConfigState::Unavailable;
        co_return;
    }
    Log::Debug("Remote data is loaded and ready");
    RemoteConfigState = Tarnwick::RemoteConfigState::Initialized;
}

Task<> CloudServicesIntegration::SetDataVariant() {
    Log::Debug(std::string("Remote configuration state: ") + std::string(EnumName(RemoteConfigState)));
    const float deadline = FrameTime::Now() + DataVariantWaitSeconds;
    while (RemoteConfigState != Tarnwick::RemoteConfigState::Initialized && FrameTime::Now() < deadline) {
        co_await NextFrame();
    }
    const Platform::Parameters values =
        HasServices() ? Platform::Services().RemoteValues->Values() : Platform::Parameters();
    for (const auto& [key, value] : values) {
        if (!IsAbTestKey(key)) continue;
        const auto meta = CollectMetaData(values, key);
        SetupVariantData(values, key);
        analytics->LogAbToggle(key, meta ? meta->ExperimentId : std::string(), meta ? meta->StartDate : std::string(),
                               dataVariant.value_or(std::string()), meta ? meta->Description : std::string());
        // Every matching test is reported, but only the entry under "ab_test_data_production" sets
        // the variant and the segment.
        if (!Text::EqualsIgnoreCase(key, DataKey())) continue;
        dataVariant = value;
        if (const auto context = CommonLocator::TryGet<IGameContext>()) {
            context->SetSegment(NonUnderlinedVariant(dataVariant),
                                meta ? std::optional(meta->ExperimentId) : std::nullopt);
        }
    }
    // When the values did not arrive in time the segment is set to none, even if the loop above
    // has just set one.
    if (RemoteConfigState == Tarnwick::RemoteConfigState::Initialized) co_return;
    if (const auto context = CommonLocator::TryGet<IGameContext>()) context->SetSegment(std::nullopt, std::nullopt);
}

// "__b" becomes "_b", since at most one underscore goes, and " _b" stays as it is because the
// trimming serves the blank check only.
std::optional<std::string> CloudServicesIntegration::NonUnderlinedVariant(const std::optional<std::string>& variant) {
    if (!variant || Text::Trim(*variant).empty()) return std::nullopt;
    return variant->starts_with('_') ? variant->substr(1) : *variant;
}

// Looks under the test's key with "_meta" added; a missing entry gives none without an error.
std::optional<CloudServicesIntegration::AbMetaData> CloudServicesIntegration::CollectMetaData(
    const Platform::Parameters& values, const std::string& testKey) const {
    const auto* meta = values.Find(testKey + "_meta");
    if (!meta) return std::nullopt;
    const auto parts = SplitMeta(*meta);
    if (parts.size() == 3) return AbMetaData{parts[0], parts[1], parts[2]};
    Log::Error("Failed to parse meta data: \"" + *meta + "\" for test key " + testKey);
    return std::nullopt;
}

// Appends the parts after the third: a meta of "a|b|c|x|y" adds x and y. Earlier entries stay in
// the list.
void CloudServicesIntegration::SetupVariantData(const Platform::Parameters& values, const std::string& testKey) {
    const auto* meta = values.Find(testKey + "_meta");
    if (!meta) return;
    const auto parts = SplitMeta(*meta);
    for (size_t index = 3; index < parts.size(); index++) variantData.push_back(parts[index]);
}

// Each service is checked on its own, not through HasServices, so one that is present gets the id
// even when another is missing.
void CloudServicesIntegration::SetUser(const std::string& userUniqueId) {
    const auto& services = Platform::Services();
    if (services.CrashReports) {
        services.CrashReports->SetUserId(userUniqueId);
        services.CrashReports->SetProperty("UserID", userUniqueId);
    }
    if (services.UsageAnalytics) services.UsageAnalytics->SetUserId(userUniqueId);
}

}  // namespace Tarnwick
