// Rewards: tables, scaling and pity, and how a roll reaches the player.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterRewardsTypes();
void RegisterRewardsServer(ServerRegistry& server);

}  // namespace Tarnwick
