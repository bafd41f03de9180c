/*
 * Turns the mediation's event callbacks into tasks that a caller can await. Init subscribes to the
 * start-up event and starts the SDK; OnSdkInitialized then attaches the handlers and asks for the
 * first loads, and from there the handlers keep loading by themselves. A show clears the last-seen
 * records, raises a playing flag and looks at it once a frame; the handlers fill the records and
 * lower the flag, and the result is built from both. Rewarded and interstitial shows share those
 * records, so they must not overlap. Init must have finished before a show, or no handler is there
 * to end it.
 */
#include "game_logic/ads/client/MediationAdapter.h"

#include <algorithm>
#include <cmath>

#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"

namespace Tarnwick {

namespace {

std::string Describe(const Platform::AdInfo& info) {
    return info.NetworkName + " " + info.AdUnitId;
}

std::string Describe(const Platform::ServiceError& error) {
    return Format("{0} - {1}", error.Code, error.Message);
}

}  // namespace

Ref<IAdNetworkAdapter> MediationAppSettings::Create() {
    // The adapter refers to this very object, not to a copy, so a changed ad unit id takes effect
    // with its next load or show.
    return Make<MediationAdapter>(Ref<MediationAppSettings>(this));
}

Platform::IAdMediation& MediationAdapter::Mediation() {
    const auto ads = Platform::Services().Ads;
    // Thrown here so that callers can use the returned reference without a null test of their own.
    if (!ads) throw InvalidOperationException("The device has no advertisement mediation.");
    return *ads;
}

float MediationAdapter::RetryDelaySeconds(int32_t failures) {
    // The clamp bounds the exponent on both sides: 3 failures give 2^3 = 8 seconds, 9 failures are
    // cut to 6 and give 64, and a count of nought or below gives 1.
    return std::pow(2.0f, static_cast<float>(std::clamp(failures, 0, 6)));
}

Task<> MediationAdapter::Init() {
    // Keeps the adapter alive while the coroutine is suspended, even if the caller drops its own
    // reference.
    const Ref<MediationAdapter> self(this);
    if (initialized) {
        Log::Warning("MediationManager adapter already initialized.");
        co_return;
    }
    // Set before the first wait, so a second call made meanwhile does not subscribe or start the
    // SDK again.
    initialized = true;
    auto& mediation = Mediation();
    // Subscribed before Initialize, so that a report raised during that very call is not missed.
    mediation.Initialized.Add(this, [this] { OnSdkInitialized(); });
    mediation.Initialize();
    mediation.SetUserId(settings->UserId);
    while (!sdkInitialized) co_await NextFrame();
}

void MediationAdapter::OnSdkInitialized() {
    // A repeated report must not attach the handlers twice: one failed load would then count as
    // two and start two retries.
    if (sdkInitialized) return;
    Log::Trace("Mediation SDK initialized");
    // Init polls this flag on the same thread, so it goes on only after this whole method has run
    // and the handlers are attached.
    sdkInitialized = true;

    const auto rewarded = Mediation().Rewarded();
    // A successful load ends the row of failures, so the next failure waits 2 seconds again.
    rewarded->Loaded.Add(this, [this](const Platform::AdInfo&) { retryAttemptRewardedVideo = 0; });
    rewarded->LoadFailed.Add(this, [this](const Platform::ServiceError&) {
        // Counted before the delay is worked out, so the first failure waits 2^1 = 2 seconds. The
        // retry runs detached, and the handler returns without waiting for it.
        ++retryAttemptRewardedVideo;
        RetryRewarded(RetryDelaySeconds(retryAttemptRewardedVideo)).Forget();
    });
    rewarded->Displayed.Add(this, [](const Platform::AdInfo&) { Log::Debug("RV Ad Displayed"); });
    rewarded->Clicked.Add(this, [](const Platform::AdInfo&) { Log::Debug("RV Ad Clicked"); });
    // Leaves rewardAdSuccess alone: an advertisement closed before its reward arrived keeps the
    // false that ShowRewardedAd set.
    rewarded->Hidden.Add(this, [this](const Platform::AdInfo& info) {
        Remember(info);
        rewardAdPlaying = false;
        LoadRewarded();
    });
    rewarded->DisplayFailed.Add(this, [this](const Platform::ServiceError& error, const Platform::AdInfo&) {
        Log::Trace(Format("Rewarded ad failed to display. Code {0} - {1}.", error.Code, error.Message));
        rewardAdPlaying = false;
        rewardAdSuccess = false;
        Remember(error);
        LoadRewarded();
    });
    rewarded->RewardReceived.Add(this, [this](const Platform::AdInfo& info) {
        Log::Trace("Rewarded ad displayed and reward received.");
        // A reward outside a show is logged and still recorded, but the next show clears the flag
        // before it starts.
        if (!rewardFlowInProgress) Log::Error("Reward info received but reward flow is not in progress.");
        Remember(info);
        rewardAdSuccess = true;
    });
    LoadRewarded();

    const auto interstitial = Mediation().Interstitial();
    interstitial->Loaded.Add(this, [this](const Platform::AdInfo& info) {
        Remember(info);
        retryAttemptInterstitial = 0;
    });
    interstitial->LoadFailed.Add(this, [this](const Platform::ServiceError& error) {
        Remember(error);
        ++retryAttemptInterstitial;
        RetryInterstitial(RetryDelaySeconds(retryAttemptInterstitial)).Forget();
    });
    interstitial->Displayed.Add(this, [this](const Platform::AdInfo& info) { Remember(info); });
    interstitial->Clicked.Add(this, [](const Platform::AdInfo&) { Log::Debug("Interstitial Ad Clicked"); });
    interstitial->Hidden.Add(this, [this](const Platform::AdInfo& info) {
        interstitialAdPlaying = false;
        Remember(info);
        LoadInterstitial();
    });
    interstitial->DisplayFailed.Add(this, [this](const Platform::ServiceError& error, const Platform::AdInfo&) {
        interstitialAdPlaying = false;
        Remember(error);
        interstitialAdSuccess = false;
        LoadInterstitial();
    });
    LoadInterstitial();
}

void MediationAdapter::LoadRewarded() {
    Mediation().Rewarded()->Load(settings->RewardedAdUnitId);
}

void MediationAdapter::LoadInterstitial() {
    Mediation().Interstitial()->Load(settings->InterstitialAdUnitId);
}

Task<> MediationAdapter::RetryRewarded(float seconds) {
    // The handler that started this task has forgotten it, so this reference is what keeps the
    // adapter valid over the delay.
    const Ref<MediationAdapter> self(this);
    co_await ScaledDelaySeconds(seconds);
    LoadRewarded();
}

Task<> MediationAdapter::RetryInterstitial(float seconds) {
    const Ref<MediationAdapter> self(this);
    co_await ScaledDelaySeconds(seconds);
    LoadInterstitial();
}

// The text and the structured form are written together, so that both describe the same event; a
// later event replaces an earlier one. Errors have their own pair, and neither pair clears the
// other.
void MediationAdapter::Remember(const Platform::AdInfo& info) {
    lastAdInfo = Describe(info);
    lastInfo = info;
}

void MediationAdapter::Remember(const Platform::ServiceError& error) {
    lastError = Describe(error);
    lastFailure = error;
}

bool MediationAdapter::IsRewardedAdReady() {
    return Mediation().Rewarded()->IsReady(settings->RewardedAdUnitId);
}

bool MediationAdapter::IsInterstitialAdReady() {
    return Mediation().Interstitial()->IsReady(settings->InterstitialAdUnitId);
}

Task<AdResult> MediationAdapter::ShowRewardedAd() {
    const Ref<MediationAdapter> self(this);
    // Being not ready is only logged; the show is requested all the same, and the handlers decide
    // how it ends.
    if (!IsRewardedAdReady()) Log::Error("Video not available.");
    // Emptied so that the result holds only what events have reported since this show began.
    lastAdInfo.clear();
    lastError.clear();
    lastInfo.reset();
    lastFailure.reset();
    // Success starts as false and only RewardReceived makes it true. All flags are set before
    // Show: a handler called from inside Show would otherwise have its change overwritten, and the
    // loop below would never end.
    rewardAdSuccess = false;
    rewardAdPlaying = true;
    rewardFlowInProgress = true;
    Mediation().Rewarded()->Show(settings->RewardedAdUnitId);
    while (rewardAdPlaying) co_await NextFrame();
    rewardFlowInProgress = false;
    co_return AdResult{.Success = rewardAdSuccess,
                       .ADData = lastAdInfo,
                       .ErrorInfo = lastError,
                       .Info = lastInfo,
                       .Error = lastFailure};
}

Task<AdResult> MediationAdapter::ShowInterstitialAd() {
    const Ref<MediationAdapter> self(this);
    if (!IsInterstitialAdReady()) Log::Error("Video not available.");
    lastAdInfo.clear();
    lastError.clear();
    lastInfo.reset();
    lastFailure.reset();
    // Raised before Show for the same reason as in the rewarded case: a failure reported from
    // within the call must find the flag up and lower it.
    interstitialAdPlaying = true;
    // Set back to false by a failure to display: such a show is no watch, and must not be reported as one.
    interstitialAdSuccess = true;
    Mediation().Interstitial()->Show(settings->InterstitialAdUnitId);
    while (interstitialAdPlaying) co_await NextFrame();
    co_return AdResult{.Success = interstitialAdSuccess,
                       .ADData = lastAdInfo,
                       .ErrorInfo = lastError,
                       .Info = lastInfo,
                       .Error = lastFailure};
}

Task<std::optional<std::string>> MediationAdapter::ManageExistingPrivacySettings() {
    const Ref<MediationAdapter> self(this);
    const auto error = co_await Mediation().ShowConsentForm();
    if (!error) co_return std::nullopt;
    // A warning: the desktop has no consent form, and says so every time.
    Log::Warning(Format("Error showing CMP: {0} - {1}", error->Code, error->Message));
    co_return error->Message;
}

std::string GAIDLoader::GetGAID() {
    const auto store = Platform::Services().Store;
    // Without a store service the id is an empty string, which callers must be ready for.
    return store ? store->AdvertisingId() : std::string();
}

}  // namespace Tarnwick
