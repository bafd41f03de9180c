// The settings window's row that switches local notifications on and off. Switching them on asks for the
// permission where it is missing, so the row shows what came of it.
#pragma once

#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"
#include "services/settings/ASettingsComponent.h"

namespace Quorvel {

class ILocalNotificationsManager;

struct NotificationSettingsData {};

class NotificationSettingsComponent final : public ASettingsComponent<NotificationSettingsData> {
public:
    static constexpr std::string_view SETTINGS_PLACE = "permissionPlaceSettings";

    static void Describe(TypeBuilder<NotificationSettingsComponent> type);

    void InitializeComponent(NotificationSettingsData newData) override;
    /// State 0 is on.
    Task<> SetNotifications(int32_t state);

private:
    void OnToggled(bool on) { (void)SetNotifications(on ? 0 : 1); }

    Ref<Toggle> toggle;
    Ref<ILocalNotificationsManager> localNotificationsManager;
};

}  // namespace Quorvel
