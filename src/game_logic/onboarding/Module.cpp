#include "game_logic/onboarding/Module.h"

#include "game_logic/onboarding/shared/PlayerOnboardingData.h"

namespace Tarnwick {

void RegisterOnboardingTypes() {
    RegisterPlayerOnboardingData();
}

}  // namespace Tarnwick
