/*
 * Registers the four event types; an unregistered one would be sent by name alone.
 */
#include "services/analytics/Module.h"

#include "runtime/TypeBuilder.h"
#include "services/analytics/AnalyticsEvents.h"

namespace Quorvel {

void RegisterAnalytics() {
    RegisterTypes<GameStartedEvent, GameStartupEvent, RetentionThresholdEvent, AnalyticsLogEvent>();
}

}  // namespace Quorvel
