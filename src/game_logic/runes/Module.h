// Runes: stacks worn in four slots, merged up their tiers, each strengthening a minion family.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterRunesTypes();
void RegisterRunesServer(ServerRegistry& server);

}  // namespace Tarnwick
