#include "ui/connection/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/connection/ConnectionErrorManager.h"
#include "ui/connection/InternetReachability.h"
#include "ui/connection/MaintenanceHandlers.h"

namespace Quorvel {

void RegisterConnectionErrors() {
    RegisterTypes<ConnectionErrorManager, ConnectionNotification, ConnectionErrorDialog, MaintenanceWarningDialog,
                  InternetReachabilityChecker, MaintenanceWarningMessage, MaintenanceMessageHandler,
                  StagedMaintenanceMessageHandler>();
}

}  // namespace Quorvel
