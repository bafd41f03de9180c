// Features that unlock as the player progresses.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterProgressionUnlocksTypes();
void RegisterProgressionUnlocksServer(ServerRegistry& server);

}  // namespace Tarnwick
