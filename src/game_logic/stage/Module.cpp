/*
 * Registers the stage types: the records first, then the messages.
 */
#include "game_logic/stage/Module.h"

#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"

namespace Tarnwick {

void RegisterStageTypes() {
    RegisterStageRecords();
    RegisterStageMessages();
}

}  // namespace Tarnwick
