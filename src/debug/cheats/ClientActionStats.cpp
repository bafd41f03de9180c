/*
 * Turns the call statistics of one server action into a row for the analytics table, with the
 * duration brought down to whole milliseconds.
 */
#include "debug/cheats/ClientActionStats.h"

#include <cmath>

#include "runtime/TypeBuilder.h"

namespace Tarnwick {

AnalyticsTableEvent ClientActionStatsAnalyticsEvent::ToTableEvent() const {
    // In the default rounding mode 2.5 ms goes out as 2 and 3.5 ms as 4.
    return {.Category = "Actions",
            .Session = SessionId,
            .Action = EventName(),
            .V1 = Service,
            .V2 = Action,
            .V3 = Count,
            .V4 = static_cast<int64_t>(std::nearbyint(Duration.TotalMilliseconds())),
            .Version = 0};
}

void ClientActionStatsAnalyticsEvent::Describe(TypeBuilder<ClientActionStatsAnalyticsEvent> type) {
    type.Base<AAnalyticsEvent>().Fields(FIELD(Service), FIELD(Action), FIELD(Count), FIELD(Duration));
}

}  // namespace Tarnwick
