// Schedules notifications on the device, asks for the permission, and remembers the player's switch. What to schedule
// is up to the game's handler, which is asked whenever the game is put away.
#pragma once

#include <functional>
#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "runtime/DateTime.h"
#include "services/notifications/LocalNotification.h"

namespace Quorvel {

namespace NotificationsConstants {
inline constexpr std::string_view NOTIFICATIONS_KEY = "Settings_Notifications";
inline constexpr std::string_view NOTIFICATIONS_PERMISSION_ASKED_KEY = "notifications_permission_asked";
}  // namespace NotificationsConstants

/// The preferences of the permission flow, which nothing here clears.
namespace Storage {
/// The prefix of the key that marks a place from which a permission flow has started.
inline constexpr std::string_view NotificationKey = "NotificationPlace_";

/// How many flows have shown the game's own dialog before the system's.
int32_t AskForPermissionCount();
/// Counts one more flow with the game's own dialog.
void CountAskForPermission();
bool HasFlowStartedFrom(const std::string& place);
void CountFlowStartedFrom(const std::string& place);
}  // namespace Storage

class ILocalNotificationsManager : public virtual Object {
public:
    /// The game's own dialog, shown before the system's.
    using CustomRequest = std::function<Task<bool>()>;

    virtual Task<> RequestPermission() = 0;
    virtual Task<bool> CheckPermission() = 0;
    /// Switches notifications off when it ends without the permission. `place` may be empty.
    virtual Task<> RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded, std::string place) = 0;
    virtual bool HasPermissionFlowAlreadyStartedFrom(const std::string& place) const = 0;

    // These do nothing while notifications are switched off. The time is in UTC.
    virtual void ScheduleNotificationAt(const LocalNotification& notification, DateTime time) = 0;
    virtual void ScheduleNotificationAfter(const LocalNotification& notification, TimeSpan delay) = 0;

    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDeliveredNotifications() = 0;
    /// The one through which the game was opened.
    virtual std::optional<LocalNotification> GetLastRespondedNotification() const = 0;

    virtual bool IsEnabledAndHasPermission() const = 0;
    /// Switching on asks for the permission if need be. Gives IsEnabledAndHasPermission.
    virtual Task<bool> SetEnabled(bool setEnabled, std::string place) = 0;
    /// Logs what is scheduled.
    virtual void SetDebugMode(bool isDebug) = 0;
};

class ALocalNotificationHandler : public Behaviour {
public:
    virtual void CustomInitialize() {}
    /// A notification that arrived while the game was in front, when the manager is set to receive those.
    virtual void NotificationArrivedOnForeground(const LocalNotification& /*notification*/) {}
    /// The moment to schedule what should show while the game is away.
    virtual void AppWillSuspendOrQuit(ILocalNotificationsManager& manager) = 0;
    virtual void AppStartedOrResumedThroughNotification(const LocalNotification& notification) = 0;
    /// What the player answered in the game's dialog, and in the system's.
    virtual void AppPermissionSet(bool /*byApp*/, bool /*bySystem*/, const std::string& /*placement*/) {}
};
using ILocalNotificationHandler = ALocalNotificationHandler;

class EngineLocalNotificationsManager final : public Behaviour, public ILocalNotificationsManager, public IManager {
public:
    static void Describe(TypeBuilder<EngineLocalNotificationsManager> type);

    Task<> Initialize() override;
    Task<> RequestPermission() override;
    Task<bool> CheckPermission() override;
    Task<> RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded, std::string place) override;
    bool HasPermissionFlowAlreadyStartedFrom(const std::string& place) const override;
    void ScheduleNotificationAt(const LocalNotification& notification, DateTime time) override;
    void ScheduleNotificationAfter(const LocalNotification& notification, TimeSpan delay) override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDeliveredNotifications() override;
    std::optional<LocalNotification> GetLastRespondedNotification() const override;
    bool IsEnabledAndHasPermission() const override;
    Task<bool> SetEnabled(bool setEnabled, std::string place) override;
    void SetDebugMode(bool isDebug) override { logsScheduling = isDebug; }

private:
    void OnCreated() override;
    void OnPause(bool paused) override;

    bool CheckInitialized() const;
    void OnResumed();
    void OnReceived(const LocalNotification& notification);
    void OnArrivedOnForeground(const LocalNotification& notification);
    /// Gives whether the system's permission is granted.
    Task<bool> RunPlatformFlow(CustomRequest customRequest, bool openSettingsIfNeeded, std::string place);
    void SetDisabled(bool value);

    Ref<ALocalNotificationHandler> localNotificationHandler;
    bool receiveNotificationWhenInForeground = false;
    bool clearNotificationOnAppResume = true;
    bool requestPermissionAutomatically = false;
    bool checkForLastRespondedNotificationAutomatically = false;
    bool useCustomInitializeMethodInHandler = false;
    /// How often the game's own dialog may show; negative for no limit.
    int32_t numberOfCustomPrequestDialogDisplayes = -1;
    /// The channel that every notification of the game goes on.
    std::string android_channel_id = "default";
    std::string android_channel_name = "Notifications";
    std::string android_channel_description = "Main notifications";

    bool isInitialized = false;
    bool isDisabled = false;
    bool logsScheduling = false;
};

}  // namespace Quorvel
