// The upgrade yard, where gold buys permanent bonuses.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterUpgradeyardTypes();
void RegisterUpgradeyardServer(ServerRegistry& server);

}  // namespace Tarnwick
