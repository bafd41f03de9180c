/*
 * Drives EngineLocalNotificationsManager against a notification centre held in memory. The fixture
 * puts that centre into the platform services, then builds the manager from a template and
 * initializes it, so what the manager asks of the device ends up in the centre's lists and
 * counters. The tests set the permission by hand, run a permission flow or flip the switch, and
 * compare the manager's answers with what the centre recorded.
 */
#include "platform/assets/Assets.h"
#include "platform/device/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "services/notifications/LocalNotificationsManager.h"
#include "services/notifications/Module.h"
#include "support/app_services/AppServices.h"
#include "support/toolkit/InterfaceTest.h"

namespace Quorvel {
namespace {

using Platform::NotificationPermission;

/// A device whose permission the test sets; a request gives `Answer`.
struct DeviceCenter final : Platform::INotificationCenter {
    void SetUpChannel(Platform::NotificationChannel channel) override { Channels.push_back(channel.Description); }
    NotificationPermission Permission() const override { return Status; }
    // The answer is also stored in Status, so a later Permission() agrees with what the request
    // returned. Nothing is awaited inside, so the answer does not depend on time passing.
    Task<NotificationPermission> RequestPermission() override {
        ++Requests;
        Status = Answer;
        co_return Status;
    }
    bool OpenSettings() override { return ++SettingsOpened, true; }
    // The id is the new length of the list: the first notification gets 1, the second 2. After
    // CancelAll the numbering starts at 1 again.
    int Schedule(Platform::DeviceNotification notification) override {
        Sent.push_back(notification);
        return int(Sent.size());
    }
    std::vector<Platform::DeviceNotification> Scheduled() const override { return Sent; }
    void Cancel(int) override {}
    void CancelAll() override { Sent.clear(); }
    std::optional<Platform::DeviceNotification> LastResponded() const override { return std::nullopt; }

    NotificationPermission Status = NotificationPermission::NotRequested;
    NotificationPermission Answer = NotificationPermission::Allowed;
    std::vector<std::string> Channels;
    std::vector<Platform::DeviceNotification> Sent;
    int Requests = 0;
    int SettingsOpened = 0;
};

class Notifications : public InterfaceTest {
protected:
    Notifications() {
        RegisterNotifications();
        // This must come before Initialize: the first test finds the channel in this centre
        // without having called anything else on the manager.
        Platform::Services().Notifications = center;
        AddTemplates(R"(
Notifier: {Transform: {}, EngineLocalNotificationsManager: {numberOfCustomPrequestDialogDisplayes: 2}}
)");
        manager = Assets::Instantiate("Notifier")->GetComponent<EngineLocalNotificationsManager>();
        manager->Initialize().Wait();
    }

    // The lambda holds its own copy of the answer, so it stays valid after this function has
    // returned.
    static ILocalNotificationsManager::CustomRequest Answers(bool answer) {
        return [answer] { return TaskFromResult(answer); };
    }

    AppServices services;
    // Created by its member initializer, hence already there when the constructor's body hands it
    // to the platform services.
    Ref<DeviceCenter> center = Make<DeviceCenter>();
    Ref<EngineLocalNotificationsManager> manager;
};

TEST_F(Notifications, TheGamesOwnDialogIsShownAtMostAsOftenAsAllowedAndARefusalSwitchesNotificationsOff) {
    EXPECT_EQ(center->Channels, std::vector<std::string>{"Main notifications"});

    manager->RunPermissionFlow(Answers(false), true, "battleEnd").Wait();
    // The fallback of 1 matters: a key that was never written would read as 1 and fail, so the 0
    // must have been stored by the refusal.
    EXPECT_EQ(Preferences::GetInt(NotificationsConstants::NOTIFICATIONS_KEY, 1), 0);
    EXPECT_TRUE(manager->HasPermissionFlowAlreadyStartedFrom("battleEnd"));
    EXPECT_EQ(center->Requests, 0) << "The system is not asked after the game's dialog was declined";

    // The accepted dialog leads on to the system request, which gives Allowed by default. The
    // count of 2 covers both runs, the declined one included, and so reaches the limit set in the
    // template.
    manager->RunPermissionFlow(Answers(true), true, "").Wait();
    EXPECT_EQ(center->Requests, 1);
    EXPECT_EQ(Storage::AskForPermissionCount(), 2);

    // The accepted request left the status at Allowed. Setting it back makes sure that the limit,
    // and not a permission already given, is what stops the third flow.
    center->Status = NotificationPermission::NotRequested;
    manager->RunPermissionFlow(nullptr, true, "shop").Wait();
    EXPECT_EQ(center->Requests, 1) << "Once the limit is reached no flow runs, with a dialog or without";
    EXPECT_FALSE(manager->HasPermissionFlowAlreadyStartedFrom("shop"));
}

TEST_F(Notifications, AnEarlierDenialLeadsToTheSettingsAndSwitchingOnThenStaysOff) {
    center->Status = NotificationPermission::Denied;
    EXPECT_FALSE(manager->SetEnabled(true, "permissionPlaceSettings").Result());
    EXPECT_EQ(center->SettingsOpened, 1);
    EXPECT_EQ(center->Requests, 0);
    EXPECT_FALSE(manager->HasPermissionFlowAlreadyStartedFrom("permissionPlaceSettings"))
        << "Switching is no permission flow";

    // Plays the part of a user who has allowed notifications in the system settings; the same call
    // that gave false above now gives true.
    center->Status = NotificationPermission::Allowed;
    EXPECT_TRUE(manager->SetEnabled(true, "permissionPlaceSettings").Result());
    manager->ScheduleNotificationAfter(LocalNotification::CreateNew("Full", "Your energy is back"),
                                       TimeSpan::FromHours(2));
    ASSERT_EQ(center->Sent.size(), 1u);
    EXPECT_EQ(center->Sent[0].Channel, "default");

    // The result is the state that was reached, not a sign of success: switching off gives false.
    EXPECT_FALSE(manager->SetEnabled(false, "").Result());
    manager->ScheduleNotificationAfter(LocalNotification::CreateNew("Full", "Again"), TimeSpan::FromHours(2));
    EXPECT_EQ(center->Sent.size(), 1u) << "Nothing is sent while notifications are off";
}

}  // namespace
}  // namespace Quorvel
