/*
 * Checks how connection states are turned into analytics events. One test reports a table of
 * states through CommunicationAnalyticsLog, reads the posted events back in the same order and
 * compares them field by field with what the table expects.
 */
#include <gtest/gtest.h>

#include "support/framework/FrameworkTest.h"
#include "ui/connection/ConnectionErrorManager.h"

namespace Quorvel {
namespace {

using State = CommunicationState;

class CommunicationAnalytics : public FrameworkTest {};

TEST_F(CommunicationAnalytics, AStateIsReportedWithItsPhaseWaitingRequestsAttemptDurationsAndReason) {
    struct Case {
        State state;
        std::string phase;
        // The two durations, connecting and issue, are in whole milliseconds; zero is expected
        // where a state has none.
        int64_t attempt, connecting, issue;
        std::string detail;
    };
    // The one case with waiting requests: 3 of them are expected in V1 and attempt 2 in V2, so a
    // swap of the two would show.
    State connecting = State::Connecting(2);
    connecting.WaitingRequests = 3;
    // Fractions are cut off, not rounded: 1500.9 ms is reported as 1500. The issue's 31 seconds
    // become 31000, in a different field from the connecting time.
    const std::vector<Case> cases = {
        {connecting, "Connecting", 2, 0, 0, ""},
        {State::Connected(TimeSpan::FromMilliseconds(1500.9)), "Connected", 0, 1500, 0, ""},
        {State::ConnectedIssueStart(ConnectionIssue::SuperSlow, TimeSpan::FromSeconds(31)), "Connected", 0, 0, 31000,
         "SuperSlow"},
        {State::Stopping(), "Stopping", 0, 0, 0, ""},
        {State::Closed(ClosedReason::LostConnection), "Closed", 0, 0, 0, "LostConnection"},
        {State::Maintenance({.Message = "Back at noon."}), "Maintenance", 0, 0, 0, "Maintenance"},
    };
    // Started before the states are reported, because Posted reads the events back from this
    // application.
    const auto application = StartApplication();
    for (const Case& each : cases) CommunicationAnalyticsLog::StateChanged(each.state);

    const auto posted = Posted(*application, "CommunicationState");
    // An assertion that ends the test, because the loop below indexes the events by case and would
    // run past their end if one were missing.
    ASSERT_EQ(posted.size(), cases.size());
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& expected = cases[index];
        const auto& event = posted[index];
        // Added to each failure, as the loop's expectations would otherwise not say which state
        // broke them.
        const std::string which = expected.state.ToString();
        EXPECT_EQ(event->Category(), CommunicationAnalyticsLog::Category) << which;
        EXPECT_EQ(event->Version(), 0) << which;
        EXPECT_EQ(event->S1(), expected.phase) << which;
        EXPECT_EQ(event->V1(), expected.state.WaitingRequests) << which;
        EXPECT_EQ(event->V2(), expected.attempt) << which;
        EXPECT_EQ(event->V3(), expected.connecting) << which;
        EXPECT_EQ(event->V4(), expected.issue) << which;
        EXPECT_EQ(event->S2(), expected.detail) << which;
    }
}

}  // namespace
}  // namespace Quorvel
