/*
 * Adds the artifact table, the repositories of the three definition types and the service to the
 * server's registry, the service last since it works with the others.
 */
#include "game_logic/artifacts/Module.h"
#include "game_logic/artifacts/server/ArtifactManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterArtifactsServer(ServerRegistry& server) {
    server.AddTable<ArtifactDataRepository>();
    server.AddDefinitions<ArtifactDefinitionsRepository>();
    server.AddDefinitions<ArtifactSetDefinitionsRepository>();
    server.AddDefinitions<ArtifactSettingsDefinitionsRepository>();
    server.AddService<ArtifactManagementService>();
}

}  // namespace Tarnwick
