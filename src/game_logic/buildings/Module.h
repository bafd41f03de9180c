// The player's buildings and their level-ups.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterBuildingsTypes();
void RegisterBuildingsServer(ServerRegistry& server);

}  // namespace Tarnwick
