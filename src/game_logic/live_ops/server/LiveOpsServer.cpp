#include "game_logic/live_ops/Module.h"
#include "game_logic/live_ops/server/LiveOpsRepositories.h"

namespace Tarnwick {

void RegisterLiveOpsServer(ServerRegistry& server) {
    server.AddDefinitions<LiveOpsEventDefinitionsRepository>();
}

}  // namespace Tarnwick
