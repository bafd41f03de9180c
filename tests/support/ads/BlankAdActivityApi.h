// An advertisement service with no placement available, the global limits met, and nothing cached. A test overrides
// what else it needs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_logic/ads/client/AdActivityApi.h"

namespace Tarnwick {

// Holds no state and answers with fixed values, so a derived class needs to replace only the calls
// its test depends on.
class BlankAdActivityApi : public IAdActivityApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    // The factory, the clock and the callback are dropped unused; the callback is never called.
    Task<> Init(Ref<IAdNetworkAdapterFactory>, Ref<ITime>, std::function<bool()>) override { co_return; }
    // Overriding just one of these two forms leaves the other at false and hides it from callers
    // that use the derived type.
    bool IsAdAvailable(const Ref<IAdActivity>&) const override { return false; }
    bool IsAdAvailable(int64_t) override { return false; }
    bool IsGlobalRvAdLimitsSatisfied(int64_t) override { return true; }
    bool IsGlobalRvAdLimitsSatisfied(const Ref<IAdActivity>&) const override { return true; }
    // An empty span fits the limits reported as met above; a test that changes one should change
    // the other.
    TimeSpan TimeUntilRvGlobalLimitSatisfied() const override { return {}; }
    // Gives a default pair, so a test whose code reads the outcome of an ad has to override this.
    Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity>) override { co_return {}; }
    Task<std::pair<Ref<Result>, AdResult>> WatchInterstitialAd(Ref<IAdActivity>) override { co_return {}; }
    // The result is null, not a success object, so a caller that reads it needs an override.
    Task<Ref<Result>> ResetAdWatchCount(Ref<IAdActivity>) override { co_return nullptr; }
    std::vector<Ref<IAdActivity>> GetAdsActivity() const override { return {}; }
    Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>&) override { return nullptr; }
    void UpdateLocalActivities(const std::vector<Ref<IAdActivity>>&) override {}
    Task<Ref<Result>> CheatAdReset() override { co_return nullptr; }
    Task<> CheatAdvanceAdTime(int32_t, int32_t, int32_t, int32_t) override { co_return; }
    Task<std::optional<std::string>> ManageExistingPrivacySettings() override { co_return std::nullopt; }
};

}  // namespace Tarnwick
