// Gear: items in six slots and fourteen tiers.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterGearTypes();
void RegisterGearServer(ServerRegistry& server);

}  // namespace Tarnwick
