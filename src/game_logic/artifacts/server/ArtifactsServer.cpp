#include "game_logic/artifacts/Module.h"
#include "game_logic/artifacts/server/ArtifactManagementService.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

void RegisterArtifactsServer(ServerRegistry& server) {
    server.AddTable<ArtifactDataRepository>();
    server.AddService<ArtifactManagementService>();
}

}  // namespace Tarnwick
