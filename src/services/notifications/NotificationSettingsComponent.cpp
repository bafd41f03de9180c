/*
 * Connects the notifications switch with the manager found in the locator. InitializeComponent
 * shows the current state and subscribes to the toggle; a change then goes through
 * SetNotifications, which writes the manager's answer back.
 */
#include "services/notifications/NotificationSettingsComponent.h"

#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Controls.h"
#include "runtime/TypeBuilder.h"
#include "services/notifications/LocalNotificationsManager.h"

namespace Quorvel {

void NotificationSettingsComponent::Describe(TypeBuilder<NotificationSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(toggle));
}

void NotificationSettingsComponent::InitializeComponent(NotificationSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    localNotificationsManager = CommonLocator::TryGet<ILocalNotificationsManager>();
    if (!toggle) return;
    toggle->SetOn(localNotificationsManager && localNotificationsManager->IsEnabledAndHasPermission(), Notify::No);
    // The row is initialized again at each opening, so the old subscription goes first; otherwise
    // one tap would run the handler twice.
    toggle->ValueChanged.Remove(this, &NotificationSettingsComponent::OnToggled);
    toggle->ValueChanged.Add(this, &NotificationSettingsComponent::OnToggled);
}

Task<> NotificationSettingsComponent::SetNotifications(int32_t state) {
    if (!localNotificationsManager) {
        if (toggle) toggle->SetOn(false, Notify::No);
        co_return;
    }
    // The answer can differ from the request, so the toggle takes the answer.
    const bool enabled = co_await localNotificationsManager->SetEnabled(state == 0, std::string(SETTINGS_PLACE));
    if (toggle) toggle->SetOn(enabled, Notify::No);
}

}  // namespace Quorvel
