/*
 * Gathers the registration of requirements and of unlock conditions into one call for the module.
 */
#include "game_logic/requirements/Module.h"

#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/requirements/shared/UnlockConditions.h"

namespace Tarnwick {

void RegisterRequirementsTypes() {
    RegisterRequirements();
    RegisterUnlockConditions();
}

}  // namespace Tarnwick
