// How often the client called one server action since the last report, and how long those calls took together.
#pragma once

#include "communication/client/hub/MessageProcessors.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

struct ClientActionStatsAnalyticsEvent final : Quorvel::AAnalyticsEvent {
    ClientActionStatsAnalyticsEvent() = default;
    explicit ClientActionStatsAnalyticsEvent(const Quorvel::CallStats& stats)
        : Service(stats.Service), Action(stats.Action), Count(stats.Count), Duration(stats.Duration) {}

    int32_t Service = 0;
    int32_t Action = 0;
    int32_t Count = 0;
    TimeSpan Duration;

    std::string EventName() const override { return "ClientActionStats"; }
    /// V4 is the whole duration in milliseconds, rounded to the nearest, halves to even.
    Quorvel::AnalyticsTableEvent ToTableEvent() const override;
    static void Describe(TypeBuilder<ClientActionStatsAnalyticsEvent> type);
};

}  // namespace Tarnwick
