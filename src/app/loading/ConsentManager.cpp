/*
 * Settles the advertising consent and gets the advertisement service ready. Where a flow has to
 * wait for a callback, it shares a flag with it and looks at the flag once a frame. The saved
 * answer under ConsentKey matters to the manual flow alone; the mediation flow neither reads nor
 * writes it.
 */
#include "app/loading/ConsentManager.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/dialogs/GameDialogs.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

Task<> ConsentManager::RunAdMediationConsentFlow(std::string sdkKey, std::string rewardedAdUnitId,
                                                 std::string interstitialAdUnitId) {
    const auto ads = Platform::Services().Ads;
    if (!ads) co_return;
    Log::Trace(Format("Initialising advertisements with{0} key, units \"{1}\" and \"{2}\"",
                      sdkKey.empty() ? " no" : " a", rewardedAdUnitId, interstitialAdUnitId));
    if (const auto api = CommonLocator::TryGet<IAdActivityApi>()) {
        const auto settings = Make<MediationAppSettings>("", std::move(sdkKey), std::move(rewardedAdUnitId),
                                                         std::move(interstitialAdUnitId));
        // The profile manager is looked up at each question, so one registered after this call is
        // still found; without one the player counts as not ad-free.
        co_await api->Init(settings, CommonLocator::Get<ITime>(), [] {
            const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
            return profile && profile->IsAdFree();
        });
        co_return;
    }
    // Without the advertisement client, the mediation is only made ready.
    const auto initialized = std::make_shared<bool>(false);
    // Subscribed before Initialize, so that a report made during that call is not missed.
    ads->Initialized.Add([initialized] { *initialized = true; });
    ads->SetUserId("");
    ads->Initialize();
    while (!*initialized) co_await NextFrame();
}

Task<> ConsentManager::RunManualConsentFlow() {
    if (Preferences::GetInt(ConsentKey, 0) == 1) {
        GiveConsents();
        co_return;
    }
    const auto accepted = std::make_shared<bool>(false);
    const auto data = Make<ConsentDialogData>();
    data->HeaderText = LocalizationExtensions::ToLocalized("Dialogs/Consent/HeaderText");
    data->OnConfirmAction = [] { Device::OpenAddress(Settings::Get("app.privacy_policy_address")); };
    // The dialog's cancel button is the one that accepts; the confirm button opens the privacy
    // policy and leaves the flow waiting.
    data->OnCancelAction = [accepted] { *accepted = true; };
    co_await CommonLocator::Get<IDialogManager>()->Show(data);
    while (!*accepted) co_await NextFrame();
    GiveConsents();
    Preferences::SetInt(ConsentKey, 1);
    Preferences::Save();
}

void ConsentManager::GiveConsents() {
    if (const auto ads = Platform::Services().Ads) ads->SetUserConsent(true);
}

// Makes the manual flow ask again; the consent already passed to the advertisement service stays
// as it is.
void ConsentManager::ResetConsent() {
    Preferences::SetInt(ConsentKey, 0);
    Preferences::Save();
}

}  // namespace Tarnwick
