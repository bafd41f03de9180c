/*
 * Lists the fields of a player's onboarding record, on top of its base type, for the runtime's
 * type information and registers the type.
 */
#include "game_logic/onboarding/shared/PlayerOnboardingData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void PlayerOnboardingData::Describe(TypeBuilder<PlayerOnboardingData> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(TutorialStepsFinished),
                                                 FIELD(LastAppReviewCheckDate));
}

void RegisterPlayerOnboardingData() {
    RegisterTypes<PlayerOnboardingData>();
}

}  // namespace Tarnwick
