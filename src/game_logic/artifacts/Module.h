// Artifacts: collectibles raised star by star with shards, in sets.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterArtifactsTypes();
void RegisterArtifactsServer(ServerRegistry& server);

}  // namespace Tarnwick
