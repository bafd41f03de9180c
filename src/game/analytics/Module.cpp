/*
 * Passes the dialog-event display trigger to the runtime's type registration.
 */
#include "game/analytics/Module.h"

#include "game/analytics/AnalyticsHubManager.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void RegisterGameAnalytics() {
    RegisterTypes<UIDialogEventDisplayTrigger>();
}

}  // namespace Tarnwick
