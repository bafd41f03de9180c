#include "game_logic/user/Module.h"

#include "game_logic/user/shared/UserInitialDefinition.h"

namespace Tarnwick {

void RegisterUserTypes() {
    RegisterUserInitialDefinition();
}

}  // namespace Tarnwick
