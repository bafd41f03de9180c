#include "server/development/ServerAdapters.h"

#include "framework/core/CommonLocator.h"

namespace Tarnwick {

void RegisterServerAdapters(ServerRegistry& server) {
    server.Provide<IStatisticTrigger>(Make<StatisticTrigger>());
    // The game's analytics service where it runs, which posts nothing unless an address is set.
    const auto shared = CommonLocator::TryGet<IAnalyticsService>();
    server.Provide<IAnalyticsService>(shared ? shared : Ref<IAnalyticsService>(Make<TmpAnalyticsSendingLayer>()));
}

}  // namespace Tarnwick
