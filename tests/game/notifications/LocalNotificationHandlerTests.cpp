/*
 * Checks the delay until the fifth energy point over a table of cases: the wait for the next point
 * plus a full interval for each further one missing, no delay from five points on, and at least
 * one second.
 */
#include <gtest/gtest.h>

#include "game/notifications/LocalNotificationHandler.h"

namespace Tarnwick {
namespace {

TEST(FullEnergyReminder, FiresWhenTheFifthPointArrivesCountedFromTheCachedAmount) {
    struct Case {
        int32_t energy;
        int64_t secondsPerPoint;
        double nextPointSeconds;
        std::optional<double> dueSeconds;
    };
    const Case cases[] = {
        {4, 300, 600, 600},   // The next point is the fifth.
        {0, 300, 120, 1320},  // Four missing before the next one.
        {5, 300, 120, std::nullopt},
        {12, 300, 120, std::nullopt},
        {4, 300, 0, 1},  // Already due: a second from now.
        {4, 300, -30, 1},
    };
    for (const Case& test : cases) {
        const auto due = LocalNotificationHandler::FullEnergyDelay(test.energy, test.secondsPerPoint,
                                                                   TimeSpan::FromSeconds(test.nextPointSeconds));
        // Stops at a mismatch, so the expected value is read below only when there is one.
        ASSERT_EQ(due.has_value(), test.dueSeconds.has_value()) << test.energy;
        if (due)
            EXPECT_EQ(*due, TimeSpan::FromSeconds(*test.dueSeconds)) << test.energy << " " << test.nextPointSeconds;
    }
}

}  // namespace
}  // namespace Tarnwick
