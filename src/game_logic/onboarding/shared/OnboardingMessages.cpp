/*
 * Lists the fields of the onboarding messages for the runtime's type information and registers the
 * three types. The load response also names Result as its base, while each request lists just its
 * one field.
 */
#include "game_logic/onboarding/shared/OnboardingMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadPlayerOnboardingResponse::Describe(TypeBuilder<LoadPlayerOnboardingResponse> type) {
    type.Base<Result>().Fields(FIELD(PlayerOnboardingData));
}

void FinishTutorialsRequest::Describe(TypeBuilder<FinishTutorialsRequest> type) {
    type.Fields(FIELD(TutorialsDone));
}

void UpdateRateDialogLastDateRequest::Describe(TypeBuilder<UpdateRateDialogLastDateRequest> type) {
    type.Fields(FIELD(LastDate));
}

void RegisterOnboardingMessages() {
    RegisterTypes<LoadPlayerOnboardingResponse, FinishTutorialsRequest, UpdateRateDialogLastDateRequest>();
}

}  // namespace Tarnwick
