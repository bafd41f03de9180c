// Timed events.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterLiveOpsTypes();
void RegisterLiveOpsServer(ServerRegistry& server);

}  // namespace Tarnwick
