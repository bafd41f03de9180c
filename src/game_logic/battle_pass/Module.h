// The season passes: stages of rewards on a free, an advanced and a premium track.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterBattlePassTypes();
void RegisterBattlePassServer(ServerRegistry& server);

}  // namespace Tarnwick
