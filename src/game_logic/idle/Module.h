// Idle earnings: what a patrol brings in while the player is away, paid by a claim or at once by a skip.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterIdleTypes();
void RegisterIdleServer(ServerRegistry& server);

}  // namespace Tarnwick
