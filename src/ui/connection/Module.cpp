#include "ui/connection/Module.h"

#include "runtime/TypeInfo.h"
#include "ui/connection/ConnectionErrorManager.h"
#include "ui/connection/InternetReachability.h"

namespace Quorvel {

void RegisterConnectionErrors() {
    RegisterTypes<ConnectionErrorManager, ConnectionNotification, ConnectionErrorDialog, MaintenanceWarningDialog,
                  InternetReachabilityChecker>();
}

}  // namespace Quorvel
