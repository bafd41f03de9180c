/*
 * Registers the inbox's filter types first, then its message types.
 */
#include "game_logic/inbox/Module.h"

#include "game_logic/inbox/shared/InboxFilters.h"
#include "game_logic/inbox/shared/InboxMessages.h"

namespace Tarnwick {

void RegisterInboxTypes() {
    RegisterInboxFilters();
    RegisterInboxMessages();
}

}  // namespace Tarnwick
