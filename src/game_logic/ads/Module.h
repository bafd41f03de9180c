// Advertisement placements and their budgets.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterAdsTypes();
void RegisterAdsServer(ServerRegistry& server);

}  // namespace Tarnwick
