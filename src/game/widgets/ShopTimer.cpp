/*
 * Counts down to the end of a shop period and notices when a new one starts. Set stores the model,
 * settings and clock that Remaining needs; OnUpdate then works the time out afresh from the clock,
 * passes it to the view and compares it with what it kept of the last frame. Without any of those
 * three nothing runs, which is the state that Stop returns to.
 */
#include "game/widgets/ShopTimer.h"

#include <cmath>

#include "framework/core/CommonLocator.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

void ShopTimer::Describe(TypeBuilder<ShopTimer> type) {
    type.Base<Behaviour>().Fields(FIELD(timerView));
}

void ShopTimer::Set(const ITimerSettings& newSettings, Ref<IStoreItemModel> model) {
    itemModel = std::move(model);
    settings = &newSettings;
    if (timerView) timerView->SetDescription(LocalizationExtensions::ToLocalized(settings->Caption()));
    // No time left exceeds MaxValue, so the first frame after Set cannot pass for a new period.
    prevTickRemainingTime = TimeSpan::MaxValue;
    prevTickEnd.reset();
    timeProvider = CommonLocator::TryGet<ITime>();
    if (settings->OptionalHours() > 0) hourlySpan = HoursToSpan(settings->OptionalHours());
    periodicTimer.reset();
    if (settings->TimerMode() == ShopTimerMode::Periodic)
        periodicTimer.emplace(settings->OptionalStart(), HoursToSpan(settings->OptionalHours()));
}

void ShopTimer::Set(TimerSettings newSettings, Ref<IStoreItemModel> model) {
    // Stored first, because the other overload keeps only a pointer to what it is given.
    ownedSettings = std::move(newSettings);
    Set(static_cast<const ITimerSettings&>(*ownedSettings), std::move(model));
}

void ShopTimer::Stop() {
    itemModel = nullptr;
    settings = nullptr;
    ownedSettings.reset();
    periodicTimer.reset();
    ShopTimerFinished = nullptr;
    prevTickRemainingTime = TimeSpan::MaxValue;
    prevTickEnd.reset();
}

std::optional<TimeSpan> ShopTimer::Remaining() const {
    if (!itemModel || !settings || !timeProvider) return std::nullopt;
    const DateTime now = timeProvider->DateTime();
    switch (settings->TimerMode()) {
        case ShopTimerMode::Daily: return now.Date().AddDays(1) - now;
        case ShopTimerMode::Hourly: {
            const TimeSpan day = now.TimeOfDay();
            if (hourlySpan <= TimeSpan::Zero) return TimeSpan::Zero;
            // Spans are counted from midnight: with 6 hours at 14:00, ceil(14 / 6) is 3, so 18 -
            // 14 leaves 4 hours. Exactly on a boundary the result is zero.
            return hourlySpan * std::ceil(day / hourlySpan) - day;
        }
        case ShopTimerMode::Reference: {
            const auto item = itemModel->Item();
            // An item without a record has no end to count to.
            if (!item || !item->Availability) return TimeSpan::Zero;
            return item->Availability->EndTime - now;
        }
        case ShopTimerMode::Periodic:
            return periodicTimer ? periodicTimer->CalculateTimeUntilNextInterval(now) : TimeSpan::Zero;
        default: throw InvalidOperationException("Unknown shop timer mode");
    }
}

void ShopTimer::OnUpdate() {
    const auto remaining = Remaining();
    // A value means that the clock is set, so it is used unchecked below.
    if (!remaining) return;
    if (timerView) timerView->SetTime(*remaining);
    const DateTime now = timeProvider->DateTime();
    // A clock that jumped by whole periods, as after the device slept, shows about the same time left: the end that
    // the last frame counted to has passed all the same.
    const bool passedEnd = prevTickEnd && now >= *prevTickEnd && *remaining > TimeSpan::Zero;
    // With 2 seconds left of a day, the first frame past midnight shows nearly 24 hours, a rise.
    // After 24 hours asleep with 5 left, it shows 5 again, but now lies 19 hours past the stored
    // end.
    if ((prevTickRemainingTime < *remaining || passedEnd) && ShopTimerFinished) ShopTimerFinished();
    prevTickRemainingTime = *remaining;
    prevTickEnd = now + *remaining;
}

void ShopLayoutBlock::Describe(TypeBuilder<ShopLayoutBlock> type) {
    type.Base<Behaviour>().Fields(FIELD(content), FIELD(LayoutElement));
}

Ref<Transform> ShopLayoutBlock::Content() const {
    return content ? content : GetTransform();
}

}  // namespace Tarnwick
