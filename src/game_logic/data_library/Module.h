// The data library: the enemies and skills that the player discovers, their unlock rewards and their bounties.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterDataLibraryTypes();
void RegisterDataLibraryServer(ServerRegistry& server);

}  // namespace Tarnwick
