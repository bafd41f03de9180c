/*
 * Turns a time left into label text in three forms: one clock-like text, a pair of number-and-unit
 * fields, and a single line with optional short unit names. Unit names come from TimerUtil, which
 * looks up text keys through a shared texts service. SingleLineTimer caches its short names and
 * refreshes them when the language changes, while ShopTimerView asks for them whenever it draws.
 * The two views that use the formatting service fall back to plain numbers without it.
 */
#include "game/widgets/TimerView.h"

#include <cstdlib>

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "platform/toolkit/Label.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"

namespace Tarnwick {

namespace {

constexpr std::string_view Day = "UI/Timers/Units/Day", Days = "UI/Timers/Units/Days",
                           DayShort = "UI/Timers/Units/DayShort";
constexpr std::string_view Hour = "UI/Timers/Units/Hour", Hours = "UI/Timers/Units/Hours",
                           HourShort = "UI/Timers/Units/HourShort";
constexpr std::string_view Minute = "UI/Timers/Units/Minute", Minutes = "UI/Timers/Units/Minutes",
                           MinuteShort = "UI/Timers/Units/MinuteShort";
constexpr std::string_view Second = "UI/Timers/Units/Second", Seconds = "UI/Timers/Units/Seconds",
                           SecondShort = "UI/Timers/Units/SecondShort";

// The service is looked up again on each call until it is found, then kept, so a call made too
// early does not settle on null.
Ref<ITextsApi>& Texts() {
    static Ref<ITextsApi> texts;
    if (!texts) texts = CommonLocator::TryGet<ITextsApi>();
    return texts;
}

}  // namespace

void TimerView::Describe(TypeBuilder<TimerView> type) {
    type.Base<Behaviour>().Fields(FIELD(timeText));
}

void TimerView::SetTime(TimeSpan remaining) {
    if (!timeText) return;
    remaining = ShownTimeLeft(remaining);
    if (const auto formatting = CommonLocator::TryGet<IFormattingManager>()) {
        timeText->SetText(formatting->FormatTime(remaining));
        return;
    }
    // Hours are not cut at 24: 90061 seconds show as 25:01:01.
    const int64_t seconds = int64_t(remaining.TotalSeconds());
    const auto two = [](int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    timeText->SetText(std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60));
}

void TimerView::SetTime(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

std::string TimerUtil::GetUnit(bool isSingular, bool isShort, std::string_view key, std::string_view pluralKey,
                               std::string_view shortKey) {
    // The short form wins over singular and plural, so isSingular does not matter when isShort is
    // set.
    const std::string_view chosen = isShort ? shortKey : isSingular ? key : pluralKey;
    const auto& texts = Texts();
    return texts ? texts->GetText(chosen) : std::string(chosen);
}

std::string TimerUtil::GetDayUnit(bool isSingular, bool isShort) {
    return GetUnit(isSingular, isShort, Day, Days, DayShort);
}

std::string TimerUtil::GetHourUnit(bool isSingular, bool isShort) {
    return GetUnit(isSingular, isShort, Hour, Hours, HourShort);
}

std::string TimerUtil::GetMinuteUnit(bool isSingular, bool isShort) {
    return GetUnit(isSingular, isShort, Minute, Minutes, MinuteShort);
}

std::string TimerUtil::GetSecondUnit(bool isSingular, bool isShort) {
    return GetUnit(isSingular, isShort, Second, Seconds, SecondShort);
}

void ShopTimerUnitView::Describe(TypeBuilder<ShopTimerUnitView> type) {
    type.Base<Behaviour>().Fields(FIELD(Value), FIELD(Text));
}

void ShopTimerView::Describe(TypeBuilder<ShopTimerView> type) {
    type.Base<Behaviour>().Fields(FIELD(days), FIELD(hours), FIELD(minutes), FIELD(seconds), FIELD(shortUnitNames));
}

void ShopTimerView::ShowUnit(const Ref<ShopTimerUnitView>& view, int32_t value, std::string (*unit)(bool, bool)) const {
    if (!view) return;
    SetLocalizedIfPresent(view->Value, std::to_string(value));
    // Only exactly 1 takes the singular; 0 takes the plural, as in 0 days.
    SetLocalizedIfPresent(view->Text, unit(value == 1, shortUnitNames));
}

void ShopTimerView::SetTime(TimeSpan remaining) {
    remaining = ShownTimeLeft(remaining);
    // Days are tested as well because Hours() is only the part beyond whole days: 2 days and 5
    // minutes has 0 hours but still belongs to the days and hours pair.
    const bool large = remaining.Days() > 0 || remaining.Hours() > 0;
    for (const auto& view : {days, hours}) {
        if (view) view->GetSceneObject()->SetActive(large);
    }
    for (const auto& view : {minutes, seconds}) {
        if (view) view->GetSceneObject()->SetActive(!large);
    }
    if (large) {
        ShowUnit(days, remaining.Days(), &TimerUtil::GetDayUnit);
        ShowUnit(hours, remaining.Hours(), &TimerUtil::GetHourUnit);
        return;
    }
    ShowUnit(minutes, remaining.Minutes(), &TimerUtil::GetMinuteUnit);
    ShowUnit(seconds, remaining.Seconds(), &TimerUtil::GetSecondUnit);
}

void ShopTimerView::SetTime(const std::string&) {
    throw NotImplementedException("A shop timer view shows only a time.");
}

void SingleLineTimer::Describe(TypeBuilder<SingleLineTimer> type) {
    type.Base<Behaviour>().Fields(FIELD(textLabel), FIELD(timerLabel), FIELD(isShortFormat));
}

void SingleLineTimer::OnCreated() {
    ResolveServices();
}

void SingleLineTimer::ResolveServices() {
    // OnCreated and SetTime both come here; the flag keeps the language handler from being added
    // twice. A service missing at the first call is not looked up again.
    if (servicesResolved) return;
    servicesResolved = true;
    textsApi = CommonLocator::TryGet<ITextsApi>();
    formattingManager = CommonLocator::TryGet<IFormattingManager>();
    if (textsApi) textsApi->OnLanguageChanged.Add(this, &SingleLineTimer::RefreshUnitNames);
    RefreshUnitNames();
}

void SingleLineTimer::OnDestroyed() {
    if (textsApi) textsApi->OnLanguageChanged.Remove(this, &SingleLineTimer::RefreshUnitNames);
}

// The label keeps its old unit names until SetTime next redraws it.
void SingleLineTimer::RefreshUnitNames() {
    shortDays = TimerUtil::GetDayUnit(true, true);
    shortHours = TimerUtil::GetHourUnit(true, true);
    shortMinutes = TimerUtil::GetMinuteUnit(true, true);
    shortSeconds = TimerUtil::GetSecondUnit(true, true);
}

void SingleLineTimer::SetDescription(const std::string& text) {
    SetLocalizedIfPresent(textLabel, text);
}

void SingleLineTimer::SetTime(TimeSpan remaining) {
    // A timer is often given its time before its object is first shown, which is when it would wake.
    ResolveServices();
    remaining = ShownTimeLeft(remaining);
    // prevTimeSpan is the time last drawn, not the last one given, so small steps add up: frames
    // of 16 ms redraw on the seventh, at 112 ms. The absolute value makes a countdown that jumps
    // up redraw too.
    const int64_t moved = std::llabs(static_cast<int64_t>((prevTimeSpan - remaining).TotalMilliseconds()));
    if (moved < 100) return;
    std::string text;
    if (!formattingManager) {
        // Without the formatter the whole time is given in seconds: 2 minutes show as 120 and the
        // short seconds name.
        text = std::to_string(static_cast<int64_t>(remaining.TotalSeconds())) + shortSeconds;
    } else if (isShortFormat) {
        text = formattingManager->FormatTimeShortD(remaining, shortDays, shortHours, shortMinutes, shortSeconds)
                   .GetFinalString();
    } else {
        text = formattingManager->FormatTime(remaining);
    }
    SetLocalizedIfPresent(timerLabel, text);
    prevTimeSpan = remaining;
}

void SingleLineTimer::SetTime(const std::string& text) {
    SetLocalizedIfPresent(timerLabel, text);
}

}  // namespace Tarnwick
