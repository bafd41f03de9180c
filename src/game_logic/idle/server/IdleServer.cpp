/*
 * Adds the idle earnings table, the repository of its rules and the service that uses them to the
 * given server registry.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/idle/Module.h"
#include "game_logic/idle/server/IdleEarningsService.h"

namespace Tarnwick {

void RegisterIdleServer(ServerRegistry& server) {
    server.AddTable<IdleEarningsDataRepository>();
    server.AddDefinitions<IdleEarningsDefinitionRepository>();
    server.AddService<IdleEarningsService>();
}

}  // namespace Tarnwick
