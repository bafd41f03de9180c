/*
 * Opens the permission window twice, allowing first and disallowing second, and checks that each
 * tap reports one answer and takes the window off the top. The answers gather in the fixture
 * through the callback that Ask() puts into the parameters.
 */
#include "platform/toolkit/Canvas.h"
#include "screens/notifications/NotificationPermissionWindow.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

class NotificationPermission : public UiTest {
protected:
    NotificationPermission() { RegisterNotificationPermissionWindow(); }

    Ref<NotificationPermissionWindow::Parameters> Ask(bool inFront) {
        const auto parameters = Make<NotificationPermissionWindow::Parameters>();
        parameters->IsViewInFrontLayer = inFront;
        parameters->HeadlineText = "Stay in touch";
        parameters->HeaderText = "Know when your graves are full";
        parameters->BodyText = "We tell you when the idle rewards are at their cap and when a free chest waits.";
        // Captures the fixture, so the callback must not run after the test has ended.
        parameters->ResultAction = [this](bool allowed) { answers.push_back(allowed); };
        return parameters;
    }

    AppServices services;
    std::vector<bool> answers;
};

TEST_F(NotificationPermission, ReportsTheAnswerOnceAndCloses) {
    // One flag drives both the layer and the answer: in front with "Allow", then not in front with
    // "Disallow".
    for (const bool allow : {true, false}) {
        Open("NotificationPermissionWindow", Boxed(Ask(allow)));
        EXPECT_TRUE(IsShowing("Know when your graves are full"));
        const auto canvas = Showing<NotificationPermissionView>()->GetComponent<Canvas>();
        EXPECT_EQ(canvas->OverrideSorting, allow);
        EXPECT_EQ(canvas->SortingOrder, 100) << "The order is set in front or not";
        if (allow) {
            EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
            Screenshot("notification_permission_window");
        }
        TapAndSettle(allow ? "Allow" : "Disallow");
        EXPECT_NE(Top(), "NotificationPermissionWindow");
    }
    // Compared whole, so a tap reported twice, or not at all, fails here too.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Tarnwick
