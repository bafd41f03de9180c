/*
 * Checks when the game asks the player for push permission and for which placement. The settings
 * list three triggers, each with a requirement and a placement name; the checker decides which
 * hold, and a recording manager notes each placement whose permission flow starts. RunRequest
 * consults that record through the manager, so the fake has to remember placements between calls
 * for the test to mean anything.
 */
#include <gmock/gmock.h>

#include "data/version_contents/VersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/notifications/PushNotificationRequest.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "support/framework/FrameworkTest.h"
#include "support/player_profile/BlankPlayerProfileManager.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;

/// Holds the plain requirement and nothing else.
class PlainRequirements final : public IRequirementCheckerClient {
public:
    // NotRequirement comes out false here, which is how the fixture makes a trigger that does not
    // hold.
    bool Evaluate(const Ref<IRequirement>& requirement) override { return Is<Requirement>(requirement); }
};

class RecordingNotifications final : public ILocalNotificationsManager {
public:
    Task<> RequestPermission() override { co_return; }
    Task<bool> CheckPermission() override { co_return true; }
    Task<> RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded, std::string place) override {
        // Noted before the custom request is awaited, so the placement counts as started while its
        // dialog is still open.
        asked.push_back(place);
        EXPECT_TRUE(openSettingsIfNeeded);
        // Running the request passed in is what lets the test count how often the player would see
        // the dialog.
        if (customRequest) co_await customRequest();
    }
    bool HasPermissionFlowAlreadyStartedFrom(const std::string& place) const override {
        // Answers from the same list that RunPermissionFlow fills. If it forgot a placement, a
        // later call could ask for it again.
        return std::ranges::find(asked, place) != asked.end();
    }
    void ScheduleNotificationAt(const LocalNotification&, DateTime) override {}
    void ScheduleNotificationAfter(const LocalNotification&, TimeSpan) override {}
    void CancelAllScheduledNotifications() override {}
    void CancelAllDeliveredNotifications() override {}
    std::optional<LocalNotification> GetLastRespondedNotification() const override { return std::nullopt; }
    bool IsEnabledAndHasPermission() const override { return false; }
    Task<bool> SetEnabled(bool, std::string) override { co_return false; }
    void SetDebugMode(bool) override {}

    std::vector<std::string> asked;
};

class PushNotifications : public FrameworkTest {
protected:
    PushNotifications() {
        const auto settings = Make<GameSettingsDefinition>();
        settings->Id = 1;
        // The trigger that fails comes first, so the test also shows that it is skipped and does
        // not block the two after it.
        for (const auto& [holds, place] : std::vector<std::pair<bool, std::string>>{
                 {false, "never"}, {true, "first_victory"}, {true, "chapter_two"}}) {
            auto& trigger = settings->LocalNotificationsSettings.PermissionDialogTriggers.emplace_back();
            trigger.Requirement =
                holds ? Ref<IRequirement>(Make<Requirement>()) : Ref<IRequirement>(Make<NotRequirement>());
            trigger.PlacementName = place;
        }
        const auto content = Make<VersionContent>(1);
        content->Add(std::vector<Ref<GameSettingsDefinition>>{settings});
        CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(content));
        CommonLocator::Register<IRequirementCheckerClient>(Ref<IRequirementCheckerClient>(Make<PlainRequirements>()));
        CommonLocator::Register<ILocalNotificationsManager>(Ref<ILocalNotificationsManager>(notifications));
    }

    // Kept out of the constructor so that the test can first run a request without a player
    // profile.
    static void WithProfile() {
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(Make<BlankPlayerProfileManager>()));
    }

    // Initialized before the constructor body, which registers this same object; the test then
    // reads its list directly.
    const Ref<RecordingNotifications> notifications = Make<RecordingNotifications>();
};

TEST_F(PushNotifications, EachHoldingPlacementAsksOnceInTheOrderOfTheSettings) {
    int shown = 0;
    // A plain lambda, not a coroutine: it counts at once and returns a finished task, so the
    // captured reference is not used after the call.
    const auto ask = [&shown]() -> Task<bool> {
        ++shown;
        return TaskFromResult(true);
    };
    PushNotificationRequest::RunRequest(ask).Result();
    EXPECT_TRUE(notifications->asked.empty()) << "Without a player profile nothing is asked";

    WithProfile();
    // Two placements hold, so three calls leave one to spare even if a call asks for just one of
    // them. The list must still end at two entries, in the order of the settings.
    for (int call = 0; call < 3; ++call) PushNotificationRequest::RunRequest(ask).Result();
    EXPECT_THAT(notifications->asked, ElementsAre("first_victory", "chapter_two"));
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace Tarnwick
