// The advertising consent of the start-up. The mediation flow initialises the advertisement service, whose own
// consent handling runs inside that; the manual flow asks the player in a dialog and remembers the answer.
#pragma once

#include <string>

#include "runtime/Task.h"

namespace Tarnwick {

using namespace Quorvel;

struct ConsentManager {
    static constexpr std::string_view ConsentKey = "Has_Consent";

    /// Ends when the advertisement service reports itself initialised.
    static Task<> RunAdMediationConsentFlow(std::string sdkKey, std::string rewardedAdUnitId,
                                            std::string interstitialAdUnitId);
    /// Shows the consent dialog unless the player has accepted it before; ends when the player accepts.
    static Task<> RunManualConsentFlow();
    static void GiveConsents();
    static void ResetConsent();
    /// Nothing to ask on this platform.
    static void ShowAppTrackingDialogOnIos() {}
};

}  // namespace Tarnwick
