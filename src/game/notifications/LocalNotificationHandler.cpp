/*
 * Schedules the two reminders when the app is left and passes notification events on to analytics.
 * The daily reminder is scheduled at once, while the energy reminder runs as a detached task that
 * first waits for the energy info and then works out its delay. Both are built from a template and
 * carry the template's id, which is read back when a notification opens the app. Without an
 * analytics hub the events are dropped silently.
 */
#include "game/notifications/LocalNotificationHandler.h"
#include "runtime/TypeInfo.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

void LogAction(PushNotificationEventAction action) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) hub->LogPushNotificationAction(action);
}

}  // namespace

void LocalNotificationHandler::Describe(TypeBuilder<LocalNotificationHandler> type) {
    type.Base<Behaviour>().Fields(FIELD(notificationTemplates));
}

LocalNotification LocalNotificationHandler::FromTemplate(std::string_view templateId) const {
    const NotificationTemplate* found =
        notificationTemplates ? notificationTemplates->GetTemplate(templateId) : nullptr;
    // A missing template list ends here just as an unknown id does. Thrown for the daily reminder,
    // it also keeps the energy reminder from being planned.
    if (!found) throw InvalidOperationException(Format("There is no notification template {0}.", templateId));
    auto notification = LocalNotification::CreateFromTemplate(*found);
    // Travels with the notification, so that the start through it can tell which reminder was
    // tapped.
    notification.AppendData("id", std::string(templateId));
    return notification;
}

void LocalNotificationHandler::AppWillSuspendOrQuit(ILocalNotificationsManager& manager) {
    manager.ScheduleNotificationAfter(FromTemplate(WeMissYouId), TimeSpan::FromHours(24));
    LogAction(PushNotificationEventAction::Sent);
    const auto energy = CommonLocator::TryGet<IEnergyManagementApi>();
    if (!energy) {
        Log::Error("Could not schedule full energy notification - energy manager is null");
        return;
    }
    // Not awaited, so this method returns without waiting for the energy info.
    PlanFullEnergy(Ref<ILocalNotificationsManager>(&manager), energy).Forget();
}

std::optional<TimeSpan> LocalNotificationHandler::FullEnergyDelay(int32_t energy, int64_t rechargeSecondsPerPoint,
                                                                  TimeSpan nextPoint) {
    if (energy > RemindAtEnergy - 1) return std::nullopt;
    // With 2 energy, 600 s per point and 120 s to the next point, 2 points are missing and the
    // delay is 1200 + 120 = 1320 s. With 4 energy only the time to the next point is left.
    const int64_t missing = std::max(RemindAtEnergy - 1 - energy, 0);
    const TimeSpan delay = TimeSpan::FromSeconds(static_cast<double>(missing * rechargeSecondsPerPoint)) + nextPoint;
    return delay <= TimeSpan::Zero ? TimeSpan::FromSeconds(1) : delay;
}

Task<> LocalNotificationHandler::PlanFullEnergy(Ref<ILocalNotificationsManager> manager,
                                                Ref<IEnergyManagementApi> energy) {
    // Keeps the handler alive while the task is suspended, since nobody awaits it.
    const Ref<LocalNotificationHandler> self(this);
    const EnergyInfo info = co_await energy->GetEnergyInfo();
    const auto delay =
        FullEnergyDelay(energy->CachedEnergyAmount(), info.rechargeTimePerPoint, energy->RemainingTime());
    if (!delay) co_return;
    const auto notification = FromTemplate(FullEnergyId);
    Log::Debug(
        Format("LocalNotificationHandler time to refill energy - notification planned after {0}", delay->ToString()));
    manager->ScheduleNotificationAfter(notification, *delay);
    LogAction(PushNotificationEventAction::Sent);
}

void LocalNotificationHandler::AppStartedOrResumedThroughNotification(const LocalNotification& notification) {
    if (notification.GetData<std::string>("id") == WeMissYouId) {
        Log::Debug("Application started from notification hours24");
    }
    // Logged for each notification that opens the app, not just for the daily reminder.
    LogAction(PushNotificationEventAction::Click);
}

void LocalNotificationHandler::NotificationArrivedOnForeground(const LocalNotification&) {
    LogAction(PushNotificationEventAction::Received);
}

void LocalNotificationHandler::AppPermissionSet(bool byApp, bool bySystem, const std::string& placement) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogPushNotificationPopup(placement, byApp, bySystem);
    }
}

}  // namespace Tarnwick
