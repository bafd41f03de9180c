#include "server/development/ServerAdapters.h"

namespace Tarnwick {

void RegisterServerAdapters(ServerRegistry& server) {
    server.Provide<IStatisticTrigger>(Make<StatisticTrigger>());
    server.Provide<IAnalyticsService>(Make<TmpAnalyticsSendingLayer>());
}

}  // namespace Tarnwick
