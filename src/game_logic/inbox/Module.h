// The inbox: messages for the player, delivered from the global messages or sent to named players, each with an
// optional reward that is claimed once.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterInboxTypes();
void RegisterInboxServer(ServerRegistry& server);

}  // namespace Tarnwick
