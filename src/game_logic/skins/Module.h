// The skin wardrobe: the hero's skins that a player owns, and the one worn.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterSkinsTypes();
void RegisterSkinsServer(ServerRegistry& server);

}  // namespace Tarnwick
