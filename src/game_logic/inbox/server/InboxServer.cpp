/*
 * Puts the inbox's tables, filter handler, operator interface and player service into a server's
 * registry; the operator's part goes in under its interface, the filter handler under its own
 * class.
 */
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/inbox/Module.h"
#include "game_logic/inbox/server/InboxAdminService.h"
#include "game_logic/inbox/server/InboxService.h"

namespace Tarnwick {

void RegisterInboxServer(ServerRegistry& server) {
    server.AddTable<InboxDataRepository>();
    server.AddTable<GlobalMessageDataRepository>();
    server.Add<InboxFilterHandler, InboxFilterHandler>();
    server.Add<InboxAdminService, IInboxAdminService>();
    server.AddService<InboxService>();
}

}  // namespace Tarnwick
