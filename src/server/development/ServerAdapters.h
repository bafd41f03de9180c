// The two collaborators that the in-process server gives its features in place of the real ones: statistics
// triggers and analytics both go nowhere, since nobody else hears of this server.
#pragma once

#include <deque>
#include <mutex>

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Tarnwick {

class StatisticTrigger final : public IStatisticTrigger {
public:
    void Create(const ActionContext&, const StatisticChangeData&) override {}
};

/// Takes the server's analytics events and drops them.
class TmpAnalyticsSendingLayer final : public IAnalyticsService {
public:
    bool StandardDataExists() const override { return true; }
    void SetStandardData(StandardHeaderData) override {}
    void SendEvent(Ref<AAnalyticsEvent>) override {}
};

/// Hands the server's analytics events to the game's analytics service on the thread pool, oldest first, so that an
/// action does not wait while each is written out and logged.
class PooledAnalyticsForwarder final : public IAnalyticsService {
public:
    explicit PooledAnalyticsForwarder(Ref<IAnalyticsService> target) : target(std::move(target)) {}

    bool StandardDataExists() const override { return target->StandardDataExists(); }
    void SetStandardData(StandardHeaderData header) override { target->SetStandardData(std::move(header)); }
    void SendEvent(Ref<AAnalyticsEvent> event) override;

private:
    /// Sends the oldest event that waits. One job for each event: a job that never runs leaves its event to the next.
    void SendOldest();

    const Ref<IAnalyticsService> target;
    std::mutex queueMutex;
    std::deque<Ref<AAnalyticsEvent>> waiting;
    /// Held while an event goes, so that the events go in their order.
    std::mutex sendMutex;
};

void RegisterServerAdapters(ServerRegistry& server);

}  // namespace Tarnwick
