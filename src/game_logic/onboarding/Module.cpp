/*
 * Registers the onboarding messages and the player's onboarding record with the runtime's type
 * information.
 */
#include "game_logic/onboarding/Module.h"

#include "game_logic/onboarding/shared/OnboardingMessages.h"
#include "game_logic/onboarding/shared/PlayerOnboardingData.h"

namespace Tarnwick {

void RegisterOnboardingTypes() {
    RegisterOnboardingMessages();
    RegisterPlayerOnboardingData();
}

}  // namespace Tarnwick
