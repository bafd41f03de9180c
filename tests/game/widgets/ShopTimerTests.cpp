/*
 * Tests the ShopTimer countdown and the views that display a time left. The fixture registers a
 * clock that moves only when a test sets it, so each check picks a moment, runs one frame and
 * reads the remaining time and whether the finish callback ran. Daily, hourly, periodic and
 * reference modes are covered, as are jumps over whole periods. The view tests spawn YAML objects,
 * call SetTime themselves and read the labels, with no timer involved.
 */
#include <fmt/format.h>

#include "framework/core/CommonLocator.h"
#include "framework/core/Times.h"
#include "game/widgets/Module.h"
#include "game/widgets/ShopTimer.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "support/scene/SceneFixture.h"

namespace Tarnwick {
namespace {

/// A view that keeps what it was given.
class KeptTime final : public ATimerView {
public:
    void SetDescription(const std::string& text) override { Description = text; }
    void SetTime(TimeSpan remaining) override { Times.push_back(remaining); }
    void SetTime(const std::string&) override {}

    std::string Description;
    std::vector<TimeSpan> Times;
};

// The defaults suit modes that need no period or start, such as Reference, which takes its end
// from the item.
TimerSettings Settings(ShopTimerMode mode, float hours = 0, DateTime start = DateTime::MinValue,
                       std::string caption = {}) {
    TimerSettings settings;
    settings.Mode = mode;
    settings.Hours = hours;
    settings.Start = start;
    settings.CaptionKey = std::move(caption);
    return settings;
}

class ShopTimers : public SceneFixture {
protected:
    ShopTimers() {
        RegisterToolkit();
        RegisterGameWidgets();
        // Every timer in a test reads this one clock, so moving it affects the timers made earlier
        // too.
        CommonLocator::Register<ITime>(time);
        RegisterTypes<KeptTime>();
    }

    /// The time left at `now` for the settings, and whether the callback fired on that frame.
    std::pair<TimeSpan, bool> At(ShopTimer& timer, DateTime now) {
        // The clock has to move before the step, and the set is emptied in between, so that only
        // callbacks of this very frame count.
        time->Set(now);
        fired.clear();
        Step();
        // A timer with no time left to report gives MinValue, which matches none of the expected
        // values. The lookup is by timer because older timers are still in the scene and may fire
        // in the same frame.
        return {timer.Remaining().value_or(TimeSpan::MinValue), fired.contains(&timer)};
    }

    Ref<ShopTimer> NewTimer(const ITimerSettings& settings,
                            Ref<IStoreItemModel> model = Make<StoreItemModel>(Make<StoreItem>(),
                                                                              Make<StoreItemDefinition>())) {
        const auto timer = NewComponent<ShopTimer>();
        timer->Set(settings, std::move(model));
        // Captures the bare pointer, which is the key that At looks up, and so puts no Ref to the
        // timer inside its own callback.
        timer->ShopTimerFinished = [this, raw = timer.operator->()] { fired.insert(raw); };
        return timer;
    }

    const Ref<StaticTime> time = Make<StaticTime>();
    std::set<const ShopTimer*> fired;  // Those whose callback ran in the last step.
};

TEST_F(ShopTimers, EachModeCountsToItsBoundaryAndReportsTheRollOver) {
    const DateTime day(2026, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    // Settings left at their defaults count to the next midnight.
    const TimerSettings daily;
    const auto dailyTimer = NewTimer(daily);
    EXPECT_EQ(At(*dailyTimer, day.AddHours(24).AddMilliseconds(-500)).first, TimeSpan::FromMilliseconds(500));
    // Exactly on the boundary the next day has begun: the time left jumps from half a second to 24
    // hours, and the callback runs in that frame.
    EXPECT_EQ(At(*dailyTimer, day.AddHours(24)), (std::pair{TimeSpan::FromHours(24), true})) << "At midnight";

    const TimerSettings hourly = Settings(ShopTimerMode::Hourly, 6);
    const auto hourlyTimer = NewTimer(hourly);
    EXPECT_EQ(At(*hourlyTimer, day.AddHours(5).AddMinutes(59)).first, TimeSpan::FromMinutes(1));
    // Hourly mode differs from daily here: at 6:00 exactly it reports zero, not the six hours of
    // the next period.
    EXPECT_EQ(At(*hourlyTimer, day.AddHours(6)).first, TimeSpan::Zero) << "Not a full period";
    const TimerSettings fiveHours = Settings(ShopTimerMode::Hourly, 5);
    EXPECT_EQ(At(*NewTimer(fiveHours), day.AddHours(23)).first, TimeSpan::FromHours(2)) << "The day cuts the period";

    const TimerSettings periodic = Settings(ShopTimerMode::Periodic, 8, day.AddHours(10));
    const auto periodicTimer = NewTimer(periodic);
    // Before its start at 10:00 the timer counts down to that start. The first period of 8 hours
    // then ends at 18:00, where a full new one is shown and the callback runs.
    EXPECT_EQ(At(*periodicTimer, day.AddHours(9)), (std::pair{TimeSpan::FromHours(1), false}));
    EXPECT_EQ(At(*periodicTimer, day.AddHours(18)), (std::pair{TimeSpan::FromHours(8), true}));

    const auto item = Make<StoreItem>();
    item->Availability = StoreItemAvailability{.RemainingCount = 1, .EndTime = day.AddHours(3)};
    const TimerSettings reference = Settings(ShopTimerMode::Reference);
    const auto referenceTimer = NewTimer(reference, Make<StoreItemModel>(item, Make<StoreItemDefinition>()));
    // The time left is not held at zero: an hour past the end it is -1 hour, and passing the end
    // does not run the callback.
    EXPECT_EQ(At(*referenceTimer, day.AddHours(4)), (std::pair{TimeSpan::FromHours(-1), false}));
    // The model holds this same item, so the new end reaches the timer without another Set. The
    // time left rises from -1 hour to 1 hour, and that runs the callback.
    item->Availability->EndTime = day.AddHours(5);
    EXPECT_TRUE(At(*referenceTimer, day.AddHours(4)).second) << "The end moved later";
}

TEST_F(ShopTimers, AJumpOverWholePeriodsIsARollOverToo) {
    const DateTime day(2026, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    const TimerSettings daily;
    // Periods of 24 hours from the start of the day have the same boundaries as the daily mode, so
    // the loop can expect the same numbers of both.
    const TimerSettings periodic = Settings(ShopTimerMode::Periodic, 24, day);
    for (const auto* settings : {&daily, &periodic}) {
        const auto timer = NewTimer(*settings);
        EXPECT_EQ(At(*timer, day.AddHours(12)).first, TimeSpan::FromHours(12));
        // The time left falls only from 12:00:00 to 11:59:59, as if one second had gone by, so a
        // timer that watched just for a rise in it would miss the day skipped between.
        EXPECT_EQ(At(*timer, day.AddHours(36).AddSeconds(1)),
                  (std::pair{TimeSpan::FromHours(12) - TimeSpan::FromSeconds(1), true}))
            << "A day and a second later";
        EXPECT_FALSE(At(*timer, day.AddHours(36).AddSeconds(2)).second) << "And not again on the next frame";
    }
    const auto item = Make<StoreItem>();
    item->Availability = StoreItemAvailability{.RemainingCount = 1, .EndTime = day.AddHours(3)};
    const TimerSettings reference = Settings(ShopTimerMode::Reference);
    const auto referenceTimer = NewTimer(reference, Make<StoreItemModel>(item, Make<StoreItemDefinition>()));
    // The result is ignored; this frame gives the timer an hour left to compare with before the
    // clock jumps past the end.
    At(*referenceTimer, day.AddHours(2));
    EXPECT_FALSE(At(*referenceTimer, day.AddHours(30)).second) << "An end that passed with nothing after it";
    EXPECT_FALSE(At(*referenceTimer, day.AddHours(31)).second);
}

TEST_F(ShopTimers, WithoutAModelTheViewIsNotDriven) {
    const auto view = NewComponent<KeptTime>();
    const auto timer = SceneObject::Create("Timer")->AddComponent<ShopTimer>();
    const TimerSettings settings =
        Settings(ShopTimerMode::Daily, 0, DateTime::MinValue, "Shop/Layout/TimerItemBlock/Caption/Daily");
    timer->Set(settings, nullptr);
    // Several frames pass with a null model, and the timer still has no remaining time to offer.
    Step(3);
    EXPECT_FALSE(timer->Remaining());
}

TEST_F(ShopTimers, ShopTimerViewShowsTheTwoLargestUnits) {
    const auto object = Spawn(R"(
Timer:
  RectTransform: {}
  ShopTimerView: {days: Days, hours: Hours, minutes: Minutes, seconds: Seconds}
  /Days: {RectTransform: {}, ShopTimerUnitView: {Value: Value, Text: Text}, /Value: {Label: {}}, /Text: {Label: {}}}
  /Hours: {RectTransform: {}, ShopTimerUnitView: {Value: Value, Text: Text}, /Value: {Label: {}}, /Text: {Label: {}}}
  /Minutes: {RectTransform: {}, ShopTimerUnitView: {Value: Value, Text: Text}, /Value: {Label: {}}, /Text: {Label: {}}}
  /Seconds: {RectTransform: {}, ShopTimerUnitView: {Value: Value, Text: Text}, /Value: {Label: {}}, /Text: {Label: {}}}
)");
    const auto view = object->GetComponent<ShopTimerView>();
    const auto text = [&](std::string_view path) {
        return object->GetTransform()->Find(path)->GetSceneObject()->GetComponent<Label>()->GetText();
    };
    const auto shown = [&](std::string_view unit) {
        return object->GetTransform()->Find(unit)->GetSceneObject()->IsActiveSelf();
    };
    // Five hours still use the pair of days and hours, with the days at 0, rather than hours and
    // minutes.
    view->SetTime(TimeSpan::FromHours(5));
    EXPECT_TRUE(shown("Days"));
    EXPECT_EQ(text("Days/Value"), "0");
    EXPECT_EQ(text("Hours/Value"), "5");
    EXPECT_FALSE(shown("Minutes"));
    // One second short of an hour the view changes to minutes and seconds.
    view->SetTime(TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(59));
    EXPECT_FALSE(shown("Hours"));
    EXPECT_EQ(text("Minutes/Value"), "59");
    EXPECT_EQ(text("Seconds/Value"), "59");
    // This view takes a time span only; a caller with a text in hand gets an exception.
    EXPECT_THROW(view->SetTime(std::string("soon")), NotImplementedException);
}

TEST_F(ShopTimers, SingleLineTimerRedrawsOnlyWhenTheTimeMoved) {
    const auto object = Spawn(R"(
Timer:
  RectTransform: {}
  SingleLineTimer: {timerLabel: .}
  Label: {}
)");
    const auto timer = object->GetComponent<SingleLineTimer>();
    const auto label = object->GetComponent<Label>();
    timer->SetTime(TimeSpan::FromMilliseconds(50));
    EXPECT_EQ(label->GetText(), "") << "Within 100 ms of zero, the first call draws nothing";
    timer->SetTime(TimeSpan::FromSeconds(90));
    const std::string drawn = label->GetText();
    EXPECT_FALSE(drawn.empty());
    // 89.95 s is just 50 ms away from the time drawn last, so the label keeps its text.
    timer->SetTime(TimeSpan::FromSeconds(90) - TimeSpan::FromMilliseconds(50));
    EXPECT_EQ(label->GetText(), drawn);
    // A text is written at once, without being compared with the last time.
    timer->SetTime(std::string("Soon"));
    EXPECT_EQ(label->GetText(), "Soon");
}

// Each view of a countdown, given a time left below nought as a clock past its end gives it, shows none left.
TEST_F(ShopTimers, EveryViewShowsACountdownPastItsEndAsNoneLeft) {
    // Each row pairs a component, as YAML, with the start of the text expected once the time is
    // up.
    const std::pair<const char*, const char*> views[] = {
        {"SingleLineTimer: {timerLabel: Text}", "0"},
        {"TimerView: {timeText: Text}", "0:00:00"},
        {"ShopTimerView: {minutes: Minutes, seconds: Text}", "0"},
    };
    int made = 0;
    for (const auto& [component, noneLeft] : views) {
        SCOPED_TRACE(component);
        // The doubled braces become single ones in fmt::format, and the counter gives each object
        // its own name. The children serve all three views: two write straight to Text, while
        // ShopTimerView writes to the Value label below it.
        const auto object = Spawn(fmt::format(R"(
Timer{}:
  RectTransform: {{}}
  {}
  /Text: {{RectTransform: {{}}, ShopTimerUnitView: {{Value: Value}}, Label: {{}}, /Value: {{Label: {{}}}}}}
  /Minutes: {{RectTransform: {{}}, ShopTimerUnitView: {{Value: Value}}, /Value: {{Label: {{}}}}}}
)",
                                              ++made, component));
        const auto view = object->GetComponent<ATimerView>();
        const auto text = [&] {
            const auto label = object->GetTransform()->Find(Is<ShopTimerView>(view.Get()) ? "Text/Value" : "Text");
            return label->GetSceneObject()->GetComponent<Label>()->GetText();
        };
        // Ten seconds are drawn first, so the zero has to come from the second call and not from
        // an untouched label.
        view->SetTime(TimeSpan::FromSeconds(10));
        view->SetTime(TimeSpan::FromSeconds(-40));
        // Compares the beginning only, since a unit may follow the number; the search for a minus
        // then covers the whole text.
        EXPECT_EQ(text().substr(0, std::string_view(noneLeft).size()), noneLeft);
        EXPECT_EQ(text().find('-'), std::string::npos) << text();
    }
}

}  // namespace
}  // namespace Tarnwick
