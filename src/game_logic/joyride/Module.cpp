/*
 * Registers the joyride's types by passing the call to its records.
 */
#include "game_logic/joyride/Module.h"

#include "game_logic/joyride/shared/JoyrideRecords.h"

namespace Tarnwick {

void RegisterJoyrideTypes() {
    RegisterJoyrideRecords();
}

}  // namespace Tarnwick
