// The two collaborators that the in-process server gives its features in place of the real ones: statistics
// triggers and analytics both go nowhere, since nobody else hears of this server.
#pragma once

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

void RegisterServerAdapters(ServerRegistry& server);

}  // namespace Tarnwick
