#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/requirements/RequirementCheckerClient.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

template <class T>
Ref<T> Numeric(Comparison condition, float value) {
    const auto requirement = Make<T>();
    requirement->Condition = condition;
    requirement->Value = value;
    return requirement;
}

class RequirementChecker : public FrameworkTest {
protected:
    RequirementChecker() { time->Set(DateTime(2026, 5, 1)); }

    const Ref<StaticTime> time = Make<StaticTime>();
    RequirementCheckerClient checker{time};
};

TEST_F(RequirementChecker, AnAdThatWasNeverWatchedIsLongAgo) {
    const auto sinceAd = Numeric<HoursSinceLastAdRequirement>(Comparison::GreaterThanOrEqual, 24);
    EXPECT_TRUE(checker.Evaluate(sinceAd));
    EXPECT_FALSE(checker.Evaluate(Numeric<HoursSinceLastAdRequirement>(Comparison::LessThan, 1)));
}

TEST_F(RequirementChecker, MissingCachesCountAsNothingHeld) {
    EXPECT_TRUE(checker.Evaluate(Numeric<PlayerLevelRequirement>(Comparison::IsEqual, 0))) << "No profile is level 0";
    EXPECT_TRUE(checker.Evaluate(Numeric<HasCurrencyRequirement>(Comparison::LessThan, 1)));
    EXPECT_FALSE(checker.Evaluate(Make<StoreItemAvailableRequirement>())) << "There is no store";
    EXPECT_TRUE(checker.Evaluate(nullptr));
}

TEST_F(RequirementChecker, DatesHoldFromTheirStartToBeforeTheirEnd) {
    const auto window = Make<RequirementDate>();
    window->RequiredDate = DateTime(2026, 5, 1);
    window->EndDate = DateTime(2026, 5, 2);
    EXPECT_TRUE(checker.Evaluate(window));
    time->Set(DateTime(2026, 5, 2));
    EXPECT_FALSE(checker.Evaluate(window));
}

}  // namespace
}  // namespace Tarnwick
