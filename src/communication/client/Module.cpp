/*
 * Registers the two managers, the profile factory and the login provider base in one call.
 */
#include "communication/client/Module.h"

#include "communication/client/Managers.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

void RegisterCommunication() {
    RegisterTypes<CommunicationHubManager, ServerManager, ServerProfileFactory, ALoginModelProvider>();
}

}  // namespace Quorvel
