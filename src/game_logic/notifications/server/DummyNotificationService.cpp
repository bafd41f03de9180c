#include "game_logic/hosting/server/GameService.h"
#include "game_logic/notifications/Module.h"
#include "game_logic/notifications/shared/NotificationMessages.h"

namespace Tarnwick {

namespace {

/// Answers that no badge is due. The client works its badges out itself, so the game's own host leaves it out.
class DummyNotificationService final : public GameService {
public:
    explicit DummyNotificationService(ServerRegistry& server)
        : GameService(server, NotificationServiceConstants::SERVICE_ID) {
        RegisterAction(NotificationServiceConstants::GET_NOTIFICATION, &DummyNotificationService::GetNotifications);
    }

private:
    Ref<GetNotificationResult> GetNotifications(const Ref<Session>&, const Ref<GetNotificationRequest>& request) {
        const auto result = Make<GetNotificationResult>();
        for (const InternalNotificationType kind : request->notificationTypes) result->notifications.Add(kind, false);
        return result;
    }
};

}  // namespace

void RegisterNotificationsServer(ServerRegistry& server) {
    server.AddService<DummyNotificationService>();
}

}  // namespace Tarnwick
