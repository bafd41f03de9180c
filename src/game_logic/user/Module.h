// The user: the identity that owns all of a player's records.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterUserTypes();
void RegisterUserServer(ServerRegistry& server);

}  // namespace Tarnwick
