// The player's level, progress, features and account flags.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterPlayerProfileTypes();
void RegisterPlayerProfileServer(ServerRegistry& server);

}  // namespace Tarnwick
