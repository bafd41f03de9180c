// Decides when the game asks the player for permission to send notifications: at the first trigger of the game
// settings whose requirement holds and whose placement has not asked yet. The home screen calls it after its own
// entry flow.
#pragma once

#include "services/notifications/LocalNotificationsManager.h"

namespace Tarnwick {

using namespace Quorvel;

struct PushNotificationRequest {
    /// `permissionRequest` asks in the game's own window and yields whether the player agreed.
    static Task<> RunRequest(ILocalNotificationsManager::CustomRequest permissionRequest);
};

}  // namespace Tarnwick
