/*
 * Enters the advertisement tables, definitions and service into the server's registry, through
 * which AdActivityService reaches its records and definitions; a repository it uses must therefore
 * be added here too.
 */
#include "game_logic/ads/Module.h"
#include "game_logic/ads/server/AdActivityService.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterAdsServer(ServerRegistry& server) {
    server.AddTable<AdActivityDataRepository>();
    server.AddTable<AdLimitsDataRepository>();
    server.AddDefinitions<AdActivityDefinitionsRepository>();
    server.AddDefinitions<AdLimitsDefinitionsRepository>();
    server.AddService<AdActivityService, IAdActivityService>();
}

}  // namespace Tarnwick
