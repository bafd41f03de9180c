/*
 * Feeds maintenance pushes to two handlers and checks which of them reach the player. The staged
 * handler reads a warning from JSON, finds the bracket that its time left falls in and opens a
 * dialog only when that bracket differs from the last one; the starting handler takes plain text
 * and opens its dialog at each push. The last test needs no handler and checks the time limits and
 * the JSON round trip of a maintenance record.
 */
#include <gmock/gmock.h>

#include "runtime/Json.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/connection/ConnectionDialogs.h"
#include "ui/connection/MaintenanceHandlers.h"
#include "ui/connection/MaintenanceRecords.h"
#include "ui/connection/Module.h"

namespace Tarnwick {
namespace {

class Maintenance : public UiTest {
protected:
    Maintenance() {
        RegisterConnectionErrors();
        staged->notificationTimesInMinutes = {5, 15, 30};
    }

    // Joins the JSON by hand and escapes nothing, so the text must hold no quotes or backslashes.
    // The time left travels as the text of a TimeSpan.
    static std::string Warning(double minutes, std::string_view text) {
        return R"({"StartsIn":")" + TimeSpan::FromMinutes(minutes).ToString() + R"(","Message":")" + std::string(text) +
               R"("})";
    }
    /// Hands the push over and lets a dialog that it opens come up.
    void Push(ASubMessageHandler& handler, std::string text) {
        const Task<> handled = handler.HandleMessage(std::move(text));
        StepSeconds(0.5f);
        // Reading the result rethrows what the handler threw, which the malformed JSON test relies
        // on. A handler that has not finished is left alone, since it has no result to read yet.
        if (handled.IsCompleted()) handled.Result();
    }
    void CloseDialog() {
        CommonLocator::Get<IDialogManager>()->Hide();
        StepSeconds(0.5f);
    }

    AppServices services;
    const Ref<MaintenanceMessageHandler> starting = NewComponent<MaintenanceMessageHandler>();
    const Ref<StagedMaintenanceMessageHandler> staged = NewComponent<StagedMaintenanceMessageHandler>();
};

TEST_F(Maintenance, TheBracketIsTheSmallestThatHoldsTheTimeLeft) {
    // A bracket includes its upper limit: 5 minutes belong to 5, but 5.01 already to 15. Time
    // beyond the largest bracket, or below zero, has none.
    const std::vector<std::pair<double, std::optional<int32_t>>> cases = {
        {0, 5}, {5, 5}, {5.01, 15}, {15, 15}, {15.5, 30}, {30, 30}, {30.5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [minutes, bracket] : cases) {
        EXPECT_EQ(staged->GetNotificationBracket(TimeSpan::FromMinutes(minutes)), bracket) << minutes;
    }
}

TEST_F(Maintenance, AWarningIsShownOncePerBracketAndAgainAfterLeavingThemAll) {
    // Minutes left, and whether that warning opens the dialog.
    const std::vector<std::pair<double, bool>> warnings = {{28, true}, {25, false}, {14, true}, {12, false},
                                                           {4, true},  {40, false}, {28, true}};
    // Traced: 28 enters bracket 30 and shows, 25 stays in it and is silent, 14 enters 15, 12
    // stays, 4 enters 5. Then 40 lies in no bracket, which clears the remembered one, so 28 shows
    // again.
    for (const auto& [minutes, shown] : warnings) {
        const std::string text = "Maintenance in " + std::to_string(static_cast<int>(minutes)) + " minutes.";
        Push(*staged, Warning(minutes, text));
        EXPECT_EQ(IsShowing(text), shown) << minutes;
        if (shown) {
            EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
            CloseDialog();
        }
    }
    EXPECT_EQ(staged->currentNotificationBracket, 30);
}

TEST_F(Maintenance, WarningsThatCannotBeShownAreOnlyLogged) {
    Push(*staged, "null");
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr(
                                  "Unable to deserialize message for serviceId 34 as MaintenanceLog:\nnull")));
    // Text that parses to null is only logged, but text that is not JSON throws out of the handler
    // and through Push.
    EXPECT_THROW(Push(*staged, "{not json"), JsonException);
    EXPECT_FALSE(Showing<MaintenanceWarningDialog>());

    // With no brackets even 4 minutes fall in none, so nothing is shown and nothing is remembered.
    staged->notificationTimesInMinutes.clear();
    Push(*staged, Warning(4, "Soon."));
    EXPECT_FALSE(IsShowing("Soon."));
    EXPECT_FALSE(staged->currentNotificationBracket);
}

TEST_F(Maintenance, EveryStartShowsTheMaintenanceDialogWithTheServersTextOrOurs) {
    Push(*starting, "Back at midnight.");
    EXPECT_TRUE(IsShowing("Back at midnight."));
    // Quit only closes the dialog when it was opened by this handler; the quit request checked
    // below must stay unset.
    Tap("Quit");
    StepSeconds(0.5f);
    EXPECT_FALSE(Showing<ConnectionErrorDialog>());
    EXPECT_FALSE(FrameLoop::IsQuitRequested());

    Push(*starting, "");
    EXPECT_TRUE(IsShowing(MaintenanceMessageHandler::DefaultText));
}

TEST_F(Maintenance, ALogIsActiveWithinItsWindowAndWarnedJustBeforeIt) {
    const DateTime start = SteppedRun::DefaultStart();
    const auto log = Make<MaintenanceGroup::MaintenanceLog>();
    log->Id = 7;
    log->FromDate = start;
    log->ToDate = start + TimeSpan::FromHours(2);
    log->Message = "Upgrading the crypts.";
    log->Author = "ops";
    // Minutes from the start, whether the maintenance is on, and whether a 30-minute warning is due.
    const std::vector<std::tuple<double, bool, bool>> cases = {{-31, false, false}, {-30, false, true},
                                                               {-1, false, true},   {0, true, false},
                                                               {120, true, false},  {121, false, false}};
    for (const auto& [minutes, active, warned] : cases) {
        const DateTime time = start + TimeSpan::FromMinutes(minutes);
        EXPECT_EQ(log->IsActive(time), active) << minutes;
        EXPECT_EQ(log->IsWarned(time, TimeSpan::FromMinutes(30)), warned) << minutes;
    }
    EXPECT_EQ(log->ToString(), "ID: 7 Author: ops Starting at: " + log->FromDate.ToString() +
                                   " Ending at: " + log->ToDate.ToString() + "\nMessage: Upgrading the crypts.");

    const auto response = Make<MaintenanceGroup::MaintenanceResponse>();
    response->Logs.push_back(log);
    const auto read = FromJson<MaintenanceGroup::MaintenanceResponse>(ToJson(*response));
    ASSERT_EQ(read->Logs.size(), 1u);
    // Comparing the texts covers the id, author, both dates and message in one go, as ToString
    // prints them all.
    EXPECT_EQ(read->Logs[0]->ToString(), log->ToString());
}

}  // namespace
}  // namespace Tarnwick
