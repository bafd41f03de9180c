/*
 * Registers the idle feature's types by handing on to RegisterIdleRecords.
 */
#include "game_logic/idle/Module.h"

#include "game_logic/idle/shared/IdleRecords.h"

namespace Tarnwick {

void RegisterIdleTypes() {
    RegisterIdleRecords();
}

}  // namespace Tarnwick
