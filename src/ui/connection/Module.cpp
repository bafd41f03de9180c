/*
 * Registers the connection types and the maintenance records in a single call.
 */
#include "ui/connection/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/connection/ConnectionErrorManager.h"
#include "ui/connection/InternetReachability.h"
#include "ui/connection/MaintenanceHandlers.h"
#include "ui/connection/MaintenanceRecords.h"

namespace Quorvel {

void RegisterConnectionErrors() {
    // AInternetReachabilityManager is abstract, so of that pair only the checker is listed.
    RegisterTypes<ConnectionErrorManager, ConnectionNotification, ConnectionErrorDialog, MaintenanceWarningDialog,
                  InternetReachabilityChecker, MaintenanceWarningMessage, MaintenanceMessageHandler,
                  StagedMaintenanceMessageHandler>();
    namespace M = MaintenanceGroup;
    // IMaintenanceLog is an alias of MaintenanceLog, so one entry serves both names.
    RegisterTypes<M::MaintenanceLog, M::AddLogRequest, M::AddLogResponse, M::RemoveLogRequest, M::RemoveLogResponse,
                  M::MaintenanceResponse, M::IsActiveMaintenanceResponse, M::IsWarnedMaintenanceResponse>();
}

}  // namespace Quorvel
