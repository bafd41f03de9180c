#include "services/notifications/Module.h"

#include "runtime/TypeInfo.h"
#include "services/notifications/LocalNotificationsManager.h"

namespace Quorvel {

void RegisterNotifications() {
    RegisterTypes<EngineLocalNotificationsManager, NotificationTemplates>();
}

}  // namespace Quorvel
