#include "game_logic/progression_unlock/Module.h"

#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"

namespace Tarnwick {

void RegisterProgressionUnlocksTypes() {
    RegisterProgressionUnlock();
}

}  // namespace Tarnwick
