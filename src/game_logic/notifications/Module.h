// The kinds of badge, and the server query reserved for them.
#pragma once

namespace Tarnwick {

class ServerRegistry;

void RegisterNotificationsTypes();
void RegisterNotificationsServer(ServerRegistry& server);

}  // namespace Tarnwick
