// The actions of the onboarding service.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/onboarding/shared/PlayerOnboardingData.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Adds the player's record to the usual Result. The service fills it even for a player who had no
// record before.
struct LoadPlayerOnboardingResponse : Result {
    Ref<IPlayerOnboardingData> PlayerOnboardingData;

    static void Describe(TypeBuilder<LoadPlayerOnboardingResponse> type);
};

// The steps to add to the finished ones. Steps that were finished earlier may be sent again, since
// the service skips them.
struct FinishTutorialsRequest : Object {
    std::vector<std::string> TutorialsDone;

    static void Describe(TypeBuilder<FinishTutorialsRequest> type);
};

// The service stores this date only if it is later than the one it has.
struct UpdateRateDialogLastDateRequest : Object {
    DateTime LastDate{};

    static void Describe(TypeBuilder<UpdateRateDialogLastDateRequest> type);
};

namespace OnboardingServiceConstants {
inline constexpr uint8_t SERVICE_ID = 44;
// The template arguments are the request and the answer, with void for an action without a
// request. The second number tells the actions of the service apart.
inline constexpr ServiceAction<void, LoadPlayerOnboardingResponse> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<FinishTutorialsRequest, Result> FINISH_TUTORIALS{SERVICE_ID, 2};
inline constexpr ServiceAction<UpdateRateDialogLastDateRequest, Result> UPDATE_RATE_DIALOG_LAST_DATE{SERVICE_ID, 3};
}  // namespace OnboardingServiceConstants

void RegisterOnboardingMessages();

}  // namespace Tarnwick
