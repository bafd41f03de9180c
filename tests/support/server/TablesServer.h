// The game's own server for a test: it reads its definitions from the test's tables, keeps the player's tables in the
// test's folder, and a hub on it signs the test's device account in, as a start of the game does.
#pragma once

#include <string>

#include "communication/CommunicationState.h"
#include "server/development/TarnwickClientDevelopmentServer.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {

/// Reads each definition table from `tables`, or an empty one of its kind where the test added none.
DevelopmentServerSetup TablesServerSetup(std::string folder, const TestTables& tables);

/// A fresh session and a hub on `server`, registered as the game's.
Ref<ICommunicationHub> RegisterHub(const Ref<TarnwickClientDevelopmentServer>& server);

/// Signs the test's device account in over `hub`.
CommunicationReturnStatus SignIn(ICommunicationHub& hub);

/// Quits as the game does: the connection ends, the hub and the server are let go, and the server's writes reach the
/// disk. Whatever else holds the hub is to be released before.
void CloseServer(Ref<ICommunicationHub>& hub, Ref<TarnwickClientDevelopmentServer>& server);

}  // namespace Tarnwick
