/*
 * Stands between the game's handler and the device's notification centre. Initialize registers the
 * manager, sets up the channel or leaves that to the handler, and then takes the same steps as a
 * return to the game: report the notification that was tapped, then clear the old ones, each if so
 * configured. A pause gives the handler its chance to schedule anew. Two separate things decide
 * whether notifications work: the system's permission, read from the device each time, and the
 * player's switch, which isDisabled mirrors from the preferences. The permission flow asks for the
 * first and turns off the second when it fails.
 */
#include "services/notifications/LocalNotificationsManager.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Diagnostics.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

namespace {

using namespace NotificationsConstants;
using Platform::NotificationPermission;

Platform::INotificationCenter& Center() {
    return *Platform::Services().Notifications;
}

bool IsAllowed() {
    return Center().Permission() == NotificationPermission::Allowed;
}

LocalNotification FromDevice(const Platform::DeviceNotification& source) {
    // Title, text and data come back, but not the icons. The data has to be empty or a JSON
    // object, as ScheduleNotificationAt writes it, or SetData throws.
    auto notification = LocalNotification::CreateNew(source.Title, source.Text);
    notification.SetData(source.Data);
    return notification;
}

}  // namespace

namespace Storage {

int32_t AskForPermissionCount() {
    return Preferences::GetInt(NOTIFICATIONS_PERMISSION_ASKED_KEY);
}

void CountAskForPermission() {
    Preferences::SetInt(NOTIFICATIONS_PERMISSION_ASKED_KEY, AskForPermissionCount() + 1);
}

bool HasFlowStartedFrom(const std::string& place) {
    return Preferences::Has(std::string(NotificationKey) + place);
}

void CountFlowStartedFrom(const std::string& place) {
    Preferences::SetInt(std::string(NotificationKey) + place, 1);
}

}  // namespace Storage

void EngineLocalNotificationsManager::Describe(TypeBuilder<EngineLocalNotificationsManager> type) {
    type.Base<Behaviour>().Fields(FIELD(localNotificationHandler), FIELD(receiveNotificationWhenInForeground),
                                  FIELD(clearNotificationOnAppResume), FIELD(requestPermissionAutomatically),
                                  FIELD(checkForLastRespondedNotificationAutomatically),
                                  FIELD(useCustomInitializeMethodInHandler),
                                  FIELD(numberOfCustomPrequestDialogDisplayes), FIELD(android_channel_id),
                                  FIELD(android_channel_name), FIELD(android_channel_description));
}

void EngineLocalNotificationsManager::OnCreated() {
    // Stored the other way round: 1 means on, and a missing entry counts as on.
    isDisabled = Preferences::GetInt(NOTIFICATIONS_KEY, 1) == 0;
}

Task<> EngineLocalNotificationsManager::Initialize() {
    // A second call must not add the foreground listener again.
    if (isInitialized) return CompletedTask();
    CommonLocator::Register<ILocalNotificationsManager>(this);
    if (!useCustomInitializeMethodInHandler) {
        Center().SetUpChannel({android_channel_id, android_channel_name, android_channel_description});
    } else if (localNotificationHandler) {
        localNotificationHandler->CustomInitialize();
    }
    if (receiveNotificationWhenInForeground)
        Center().Received.Add(this, [this](const Platform::DeviceNotification& received) {
            OnArrivedOnForeground(FromDevice(received));
        });
    // Has to be set before the next two lines: without it RunPermissionFlow returns at once, and a
    // notification that the handler schedules during OnResumed is dropped.
    isInitialized = true;
    OnResumed();
    return requestPermissionAutomatically ? RunPermissionFlow(nullptr, true, "") : CompletedTask();
}

bool EngineLocalNotificationsManager::CheckInitialized() const {
    if (!isInitialized) Diagnostics::Error("EngineLocalNotificationsManager is not initialized");
    return isInitialized;
}

void EngineLocalNotificationsManager::OnPause(bool paused) {
    if (!isInitialized) return;
    if (!paused) return OnResumed();
    // While clearNotificationOnAppResume is set, the next resume cancels what is scheduled here,
    // so the handler has to schedule its full set each time.
    if (localNotificationHandler) localNotificationHandler->AppWillSuspendOrQuit(*this);
}

void EngineLocalNotificationsManager::OnResumed() {
    // The handler runs before the clearing below, which, when enabled, also cancels whatever it
    // schedules during this call.
    if (checkForLastRespondedNotificationAutomatically && localNotificationHandler) {
        if (const auto responded = GetLastRespondedNotification()) OnReceived(*responded);
    }
    if (!clearNotificationOnAppResume) return;
    CancelAllDeliveredNotifications();
    CancelAllScheduledNotifications();
}

void EngineLocalNotificationsManager::OnReceived(const LocalNotification& notification) {
    if (!localNotificationHandler)
        return Diagnostics::Error("localNotificationHandler handler is null, notification will not be processed");
    localNotificationHandler->AppStartedOrResumedThroughNotification(notification);
}

void EngineLocalNotificationsManager::OnArrivedOnForeground(const LocalNotification& notification) {
    if (!localNotificationHandler)
        return Diagnostics::Error("localNotificationHandler handler is null, notification will not be processed");
    localNotificationHandler->NotificationArrivedOnForeground(notification);
}

Task<> EngineLocalNotificationsManager::RequestPermission() {
    // Neither the handler nor the player's switch hears of the answer, unlike in
    // RunPermissionFlow.
    if (CheckInitialized()) co_await Center().RequestPermission();
}

Task<bool> EngineLocalNotificationsManager::CheckPermission() {
    return TaskFromResult(CheckInitialized() && IsAllowed());
}

bool EngineLocalNotificationsManager::IsEnabledAndHasPermission() const {
    return CheckInitialized() && IsAllowed() && !isDisabled;
}

Task<> EngineLocalNotificationsManager::RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded,
                                                          std::string place) {
    const int32_t asked = Storage::AskForPermissionCount();
    // With a limit of 2, flows run at counts 0 and 1 and stop at 2. The limit also stops flows
    // that bring no dialog of their own, though these do not raise the count.
    const bool askedEnough =
        numberOfCustomPrequestDialogDisplayes >= 0 && asked >= numberOfCustomPrequestDialogDisplayes;
    if (!isInitialized || askedEnough) co_return;

    const bool granted = co_await RunPlatformFlow(customRequest, openSettingsIfNeeded, place);
    if (customRequest) Storage::CountAskForPermission();
    // Marked after the flow has ended, so HasPermissionFlowAlreadyStartedFrom does not yet see a
    // first flow that is still waiting for an answer.
    if (!place.empty()) Storage::CountFlowStartedFrom(place);
    // A granted permission does not turn the switch back on; SetEnabled does that.
    if (!granted) SetDisabled(true);
}

// The parameters are taken by value because the coroutine may resume after the caller's own
// objects are gone.
Task<bool> EngineLocalNotificationsManager::RunPlatformFlow(CustomRequest customRequest, bool openSettingsIfNeeded,
                                                            std::string place) {
    if (IsAllowed()) co_return true;
    // Refusing the game's own dialog ends the flow before the system is asked, so its single
    // request is kept for a later try.
    if (customRequest && !co_await customRequest()) {
        if (localNotificationHandler) localNotificationHandler->AppPermissionSet(false, false, place);
        co_return false;
    }
    // The system asks only once; after that the player has to go to its settings.
    if (Center().Permission() != NotificationPermission::NotRequested) {
        // Nothing waits for the player's choice there: the answer is false even if the permission
        // is granted a moment later.
        if (openSettingsIfNeeded) Center().OpenSettings();
        co_return false;
    }
    const bool granted = co_await Center().RequestPermission() == NotificationPermission::Allowed;
    // The first flag is true here even when the flow had no dialog of its own.
    if (localNotificationHandler) localNotificationHandler->AppPermissionSet(true, granted, place);
    co_return granted;
}

bool EngineLocalNotificationsManager::HasPermissionFlowAlreadyStartedFrom(const std::string& place) const {
    return Storage::HasFlowStartedFrom(place);
}

Task<bool> EngineLocalNotificationsManager::SetEnabled(bool setEnabled, std::string place) {
    if (!CheckInitialized()) co_return false;
    if (setEnabled) co_await RunPlatformFlow(nullptr, true, place);
    // The switch follows the player's wish and not the outcome of the flow, so it stays on even
    // without the permission. The value returned tells whether both are in place.
    SetDisabled(!setEnabled);
    co_return IsEnabledAndHasPermission();
}

void EngineLocalNotificationsManager::SetDisabled(bool value) {
    isDisabled = value;
    Preferences::SetInt(NOTIFICATIONS_KEY, isDisabled ? 0 : 1);
    Preferences::Save();
}

void EngineLocalNotificationsManager::ScheduleNotificationAt(const LocalNotification& notification, DateTime time) {
    // Dropped without a log entry. The system's permission is not tested here.
    if (!isInitialized || isDisabled) return;
    if (logsScheduling) Diagnostics::Info(Format("Notification '{0}' is due at {1}", notification.Title, time));
    Center().Schedule({
        .Channel = android_channel_id,
        .Title = notification.Title,
        .Text = notification.Text,
        .Data = notification.GetSerializedData(),
        .FireTime = time,
        .SmallIcon = notification.SmallIconId,
        .LargeIcon = notification.LargeIconId,
        .BigPicture = notification.BigPictureId,
    });
}

void EngineLocalNotificationsManager::ScheduleNotificationAfter(const LocalNotification& notification, TimeSpan delay) {
    ScheduleNotificationAt(notification, DateTime::UtcNow() + delay);
}

void EngineLocalNotificationsManager::CancelAllScheduledNotifications() {
    Center().CancelAll();
}

void EngineLocalNotificationsManager::CancelAllDeliveredNotifications() {
    Center().DismissDelivered();
}

std::optional<LocalNotification> EngineLocalNotificationsManager::GetLastRespondedNotification() const {
    const auto responded = Center().LastResponded();
    return responded ? std::optional(FromDevice(*responded)) : std::nullopt;
}

}  // namespace Quorvel
