/*
 * Checks the grade that PowerLevelWidget gives a player's power against the required power, with
 * pairs on both sides of each bound.
 */
#include <gtest/gtest.h>

#include "game/widgets/PowerLevelWidget.h"

namespace Tarnwick {
namespace {

TEST(PowerLevelWidget, TheEasyBoundHoldsAtItsValueAndTheMediumBoundIsStrict) {
    const auto widget = Make<PowerLevelWidget>();
    widget->MediumHardnessPercentage = 0.8f;
    using Grade = PowerLevelWidget::Grade;
    struct Case {
        int64_t player;
        int64_t required;
        Grade grade;
    };
    // With 0.8 the medium bound for 1000 is 800: exactly 800 is Hard and 801 Medium. Easy begins
    // at 1150. Nothing required, 0 of 0, is Easy.
    const Case cases[] = {
        {1150, 1000, Grade::Easy}, {1149, 1000, Grade::Medium}, {801, 1000, Grade::Medium},
        {800, 1000, Grade::Hard},  {0, 0, Grade::Easy},         {1, 1000, Grade::Hard},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widget->GradeOf(test.player, test.required), test.grade) << test.player << " of " << test.required;
    }
}

}  // namespace
}  // namespace Tarnwick
