#include "game/widgets/TimerView.h"

#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void TimerView::Describe(TypeBuilder<TimerView> type) {
    type.Base<Behaviour>().Fields(FIELD(timeText));
}

void TimerView::SetTimer(TimeSpan remaining) {
    if (!timeText) return;
    if (remaining < TimeSpan()) remaining = TimeSpan();
    if (const auto formatting = CommonLocator::TryGet<IFormattingManager>()) {
        timeText->SetText(formatting->FormatTime(remaining));
        return;
    }
    const int64_t seconds = int64_t(remaining.TotalSeconds());
    const auto two = [](int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    timeText->SetText(std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60));
}

}  // namespace Tarnwick
