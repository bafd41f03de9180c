/*
 * Evaluates single requirements against a clock that the test sets and, where needed, a fake ad
 * service and table data. The fixture starts the clock at midnight on 1 May 2026, and the hour
 * counts below are measured back from that instant. The tests pin down the edges: nothing watched,
 * nothing cached, no requirement at all, and the first and last instant of a date window.
 */
#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/requirements/RequirementCheckerClient.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "support/ads/BlankAdActivityApi.h"
#include "support/framework/FrameworkTest.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

// Sets just the comparison and the value. Other fields, such as the kind of ad, keep the defaults
// of T, and a caller that needs another kind sets it on the result.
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
    // Declared after the clock because members are initialised in declaration order and this one
    // is built from it. Setting the clock later changes what the checker sees.
    RequirementCheckerClient checker{time};
};

// No ad activity is registered here. The elapsed time then counts as very long: "at least 24
// hours" holds and "less than 1 hour" does not.
TEST_F(RequirementChecker, AnAdThatWasNeverWatchedIsLongAgo) {
    const auto sinceAd = Numeric<HoursSinceLastAdRequirement>(Comparison::GreaterThanOrEqual, 24);
    EXPECT_TRUE(checker.Evaluate(sinceAd));
    EXPECT_FALSE(checker.Evaluate(Numeric<HoursSinceLastAdRequirement>(Comparison::LessThan, 1)));
}

/// The placements that the player has, as the ad service lists them.
class ListedActivities final : public BlankAdActivityApi {
public:
    std::vector<Ref<IAdActivity>> GetAdsActivity() const override { return activities; }

    void Add(int64_t definitionId, DateTime watched) {
        const auto activity = Make<AdActivity>();
        activity->Definition = definitionId;
        activity->LastWatchedTime = watched;
        activities.push_back(activity);
    }

    std::vector<Ref<IAdActivity>> activities;
};

// The watches are narrowed to the kind the requirement asks for, and the most recent one left
// gives the hours. A kind without a watch behaves as in the test above.
TEST_F(RequirementChecker, TheHoursSinceAnAdCountFromTheLatestWatchOfThatKind) {
    TestTables tables;
    tables.Add<AdActivityDefinition>(1, "Revive")->AdType = AdType::RewardedVideo;
    tables.Add<AdActivityDefinition>(2, "Chest")->AdType = AdType::RewardedVideo;
    tables.Add<AdActivityDefinition>(3, "Break")->AdType = AdType::Interstitial;
    const auto ads = Make<ListedActivities>();
    CommonLocator::Register<IAdActivityApi>(ads);
    ads->Add(1, DateTime(2026, 4, 30));
    ads->Add(2, DateTime(2026, 4, 30, 20, 0, 0));  // 4 hours ago: the latest rewarded one.
    ads->Add(3, DateTime(2026, 4, 30, 23, 0, 0));
    ads->Add(9, DateTime(2026, 4, 30, 23, 30, 0));  // A placement that the data no longer holds.

    // Placements 1 and 2 were watched 24 and 4 hours ago, and the later one counts. Placement 3,
    // one hour ago, is of another kind, and placement 9, half an hour ago, has no definition to
    // give it a kind.
    EXPECT_TRUE(checker.Evaluate(Numeric<HoursSinceLastAdRequirement>(Comparison::IsEqual, 4)));
    const auto breaks = Numeric<HoursSinceLastAdRequirement>(Comparison::IsEqual, 1);
    breaks->AdType = AdType::Interstitial;
    EXPECT_TRUE(checker.Evaluate(breaks));
    // A million hours is about 114 years, so no real watch time could satisfy this.
    const auto banners = Numeric<HoursSinceLastAdRequirement>(Comparison::GreaterThan, 1e6f);
    banners->AdType = AdType::Banner;
    EXPECT_TRUE(checker.Evaluate(banners)) << "A kind never watched is long ago";
}

// Absent data reads as zero or as unavailable, so "level equals 0" and "less than 1 of a currency"
// both hold. A null requirement asks for nothing and passes.
TEST_F(RequirementChecker, MissingCachesCountAsNothingHeld) {
    EXPECT_TRUE(checker.Evaluate(Numeric<PlayerLevelRequirement>(Comparison::IsEqual, 0))) << "No profile is level 0";
    EXPECT_TRUE(checker.Evaluate(Numeric<HasCurrencyRequirement>(Comparison::LessThan, 1)));
    EXPECT_FALSE(checker.Evaluate(Make<StoreItemAvailableRequirement>())) << "There is no store";
    EXPECT_TRUE(checker.Evaluate(nullptr));
}

// The window is half-open: the clock standing exactly on the start passes, and exactly on the end
// fails.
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
