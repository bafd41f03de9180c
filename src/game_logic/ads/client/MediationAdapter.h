// The game's only contact with the advertisement mediation of the platform. The settings make the adapter, which
// keeps one rewarded and one interstitial advertisement loaded, loads again after every show and retries a failed load
// after a growing delay. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/services/PlatformServices.h"
#include "runtime/Task.h"

namespace Tarnwick {

using namespace Quorvel;

/// How one show went. `Success` is false for an advertisement that was closed early or failed to display.
struct AdResult {
    bool Success = false;
    /// What the mediation reported of the advertisement concerned; empty for none.
    std::string ADData;
    /// What went wrong; empty for nothing.
    std::string ErrorInfo;
    /// The same two as the mediation gave them, for the analytics.
    std::optional<Platform::AdInfo> Info;
    std::optional<Platform::ServiceError> Error;
};

class IAdNetworkAdapter : public virtual Object {
public:
    /// Ends once the mediation has reported itself initialised.
    virtual Task<> Init() = 0;
    virtual bool IsRewardedAdReady() = 0;
    /// Ends when the advertisement has been closed or has failed to display.
    virtual Task<AdResult> ShowRewardedAd() = 0;
    virtual bool IsInterstitialAdReady() = 0;
    virtual Task<AdResult> ShowInterstitialAd() = 0;
    /// Ends when the consent form is closed, with its error message, if any.
    virtual Task<std::optional<std::string>> ManageExistingPrivacySettings() = 0;
};

class IAdNetworkAdapterFactory : public virtual Object {
public:
    virtual Ref<IAdNetworkAdapter> Create() = 0;
};

/// What the mediation needs, and the factory of its adapter.
class MediationAppSettings final : public IAdNetworkAdapterFactory {
public:
    MediationAppSettings(std::string userId, std::string sdkKey, std::string rewardedAdUnitId,
                         std::string interstitialAdUnitId)
        : UserId(std::move(userId)),
          SdkKey(std::move(sdkKey)),
          RewardedAdUnitId(std::move(rewardedAdUnitId)),
          InterstitialAdUnitId(std::move(interstitialAdUnitId)) {}

    Ref<IAdNetworkAdapter> Create() override;

    std::string UserId;
    /// The platform's mediation takes its key from its own set-up; the adapter does not pass it on.
    std::string SdkKey;
    std::string RewardedAdUnitId;
    std::string InterstitialAdUnitId;
};

class MediationAdapter final : public IAdNetworkAdapter {
public:
    explicit MediationAdapter(Ref<MediationAppSettings> settings) : settings(std::move(settings)) {}

    Task<> Init() override;
    bool IsRewardedAdReady() override;
    Task<AdResult> ShowRewardedAd() override;
    bool IsInterstitialAdReady() override;
    Task<AdResult> ShowInterstitialAd() override;
    Task<std::optional<std::string>> ManageExistingPrivacySettings() override;

    /// Seconds before the next load after that many failures in a row: 2, 4, 8, 16, 32, then 64.
    static float RetryDelaySeconds(int32_t failures);

private:
    void OnSdkInitialized();
    void LoadRewarded();
    void LoadInterstitial();
    void Remember(const Platform::AdInfo& info);
    void Remember(const Platform::ServiceError& error);
    Task<> RetryRewarded(float seconds);
    Task<> RetryInterstitial(float seconds);
    static Platform::IAdMediation& Mediation();

    const Ref<MediationAppSettings> settings;
    int32_t retryAttemptRewardedVideo = 0;
    bool rewardAdPlaying = false;
    bool rewardAdSuccess = false;
    int32_t retryAttemptInterstitial = 0;
    bool interstitialAdPlaying = false;
    bool interstitialAdSuccess = false;
    std::string lastAdInfo;
    std::optional<Platform::AdInfo> lastInfo;
    bool initialized = false;
    bool sdkInitialized = false;
    std::string lastError;
    std::optional<Platform::ServiceError> lastFailure;
    bool rewardFlowInProgress = false;
};

/// The device's advertising id; empty where the platform does not tell it.
struct GAIDLoader {
    static std::string GetGAID();
};

}  // namespace Tarnwick
