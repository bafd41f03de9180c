/*
 * Hands the notifications manager, its templates and the settings row to RegisterTypes in one
 * call, so one start-up step covers them all.
 */
#include "services/notifications/Module.h"

#include "runtime/TypeInfo.h"
#include "services/notifications/LocalNotificationsManager.h"
#include "services/notifications/NotificationSettingsComponent.h"

namespace Quorvel {

void RegisterNotifications() {
    RegisterTypes<EngineLocalNotificationsManager, NotificationTemplates, NotificationSettingsComponent>();
}

}  // namespace Quorvel
