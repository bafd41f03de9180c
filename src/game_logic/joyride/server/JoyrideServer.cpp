/*
 * Puts the joyride's player table, its definitions and its service into a server's registry.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/joyride/Module.h"
#include "game_logic/joyride/server/JoyrideService.h"

namespace Tarnwick {

void RegisterJoyrideServer(ServerRegistry& server) {
    server.AddTable<JoyrideDataRepository>();
    server.AddDefinitions<JoyrideDefinitionsRepository>();
    server.AddService<JoyrideService>();
}

}  // namespace Tarnwick
