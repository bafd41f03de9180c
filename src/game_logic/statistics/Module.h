// The numbers counted for each player.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterStatisticsTypes();
void RegisterStatisticsServer(ServerRegistry& server);

}  // namespace Tarnwick
