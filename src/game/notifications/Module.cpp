/*
 * Registers the game's notification types with the runtime in a single call, so that the caller
 * need not know them by name.
 */
#include "game/notifications/Module.h"

#include "game/notifications/LocalNotificationHandler.h"
#include "game/notifications/NotificationManager.h"
#include "game/notifications/UIHighlightNotification.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RegisterGameNotifications() {
    RegisterTypes<NotificationManager, UIHighlightNotification, UINotificationsContainer, UINotificationButton,
                  LocalNotificationHandler>();
}

}  // namespace Tarnwick
