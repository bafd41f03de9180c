/*
 * Hands the tracker manager, its three modules, the default device info and the three report hooks
 * to RegisterTypes in one call.
 */
#include "services/performance/Module.h"

#include "runtime/TypeInfo.h"
#include "services/performance/PerformanceTracker.h"
#include "services/performance/ReportHooks.h"

namespace Quorvel {

void RegisterPerformanceTracking() {
    RegisterTypes<PerformanceTrackerManager, FpsTrackingModule, MemoryTrackingModule, ExecutionTimeTrackingModule,
                  DefaultDeviceInfo, ConsoleHook, OpenMailHook, SlackHook>();
}

}  // namespace Quorvel
