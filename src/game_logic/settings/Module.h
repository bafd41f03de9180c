// The game settings and the small tables that belong to no feature.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterGameSettingsTypes();
/// The repositories of the settings, which the server's features read.
void RegisterSettingsServer(ServerRegistry& server);

}  // namespace Tarnwick
