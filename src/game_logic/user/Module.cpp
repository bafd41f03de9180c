/*
 * Gathers the module's type registrations in one call: the user record, the starting definitions
 * and the analytics event.
 */
#include "game_logic/user/Module.h"

#include "game_logic/user/server/UserService.h"
#include "game_logic/user/shared/User.h"
#include "game_logic/user/shared/UserInitialDefinition.h"

namespace Tarnwick {

void RegisterUserTypes() {
    RegisterUser();
    RegisterUserInitialDefinition();
    RegisterTypes<UserCreatedAnalyticsEvent>();
}

}  // namespace Tarnwick
