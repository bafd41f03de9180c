/*
 * Passes the module's type registration on to the badge messages' own list.
 */
#include "game_logic/notifications/Module.h"

#include "game_logic/notifications/shared/NotificationMessages.h"

namespace Tarnwick {

void RegisterNotificationsTypes() {
    RegisterNotificationMessages();
}

}  // namespace Tarnwick
