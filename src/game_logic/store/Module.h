// The catalogue of what is for sale, and purchases from it.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterStoreTypes();
void RegisterStoreServer(ServerRegistry& server);

}  // namespace Tarnwick
