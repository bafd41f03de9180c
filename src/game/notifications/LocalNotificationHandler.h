// The game's side of local notifications: whenever the game goes to the background it plans a reminder to come back
// in a day and one for when the energy is full again, and it reports notifications and the permission flow to
// analytics. The notification manager on the same boot object calls it.
#pragma once

#include "services/notifications/LocalNotificationsManager.h"

namespace Tarnwick {

class IEnergyManagementApi;

class LocalNotificationHandler final : public ALocalNotificationHandler {
public:
    static constexpr std::string_view WeMissYouId = "we_miss_you";
    static constexpr std::string_view FullEnergyId = "full_energy";
    /// The energy at which the full-energy reminder fires, counted from the cached amount.
    static constexpr int32_t RemindAtEnergy = 5;

    static void Describe(TypeBuilder<LocalNotificationHandler> type);

    void NotificationArrivedOnForeground(const LocalNotification& notification) override;
    void AppWillSuspendOrQuit(ILocalNotificationsManager& manager) override;
    void AppStartedOrResumedThroughNotification(const LocalNotification& notification) override;
    void AppPermissionSet(bool byApp, bool bySystem, const std::string& placement) override;

    /// When the full-energy reminder is due: the missing points times the recharge, plus the time to the next point;
    /// at least 1 s. None at the reminder's energy or above.
    static std::optional<TimeSpan> FullEnergyDelay(int32_t energy, int64_t rechargeSecondsPerPoint, TimeSpan nextPoint);

    Ref<NotificationTemplates> notificationTemplates;

private:
    LocalNotification FromTemplate(std::string_view templateId) const;
    Task<> PlanFullEnergy(Ref<ILocalNotificationsManager> manager, Ref<IEnergyManagementApi> energy);
};

}  // namespace Tarnwick
