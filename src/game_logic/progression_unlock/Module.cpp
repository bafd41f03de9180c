/*
 * Registers the types of the progression unlocks in two steps, the unlock records and then their
 * messages.
 */
#include "game_logic/progression_unlock/Module.h"

#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlockMessages.h"

namespace Tarnwick {

void RegisterProgressionUnlocksTypes() {
    RegisterProgressionUnlock();
    RegisterProgressionUnlockMessages();
}

}  // namespace Tarnwick
