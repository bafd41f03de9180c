// Energy, which battles cost and time restores.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterEnergyTypes();
void RegisterEnergyServer(ServerRegistry& server);

}  // namespace Tarnwick
