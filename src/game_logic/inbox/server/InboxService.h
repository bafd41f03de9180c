// Server service 40: the player's inbox. A load delivers the global messages that became active since the previous
// load and admit the player; read, claim and delete act on messages by id, and check every id before they change
// anything, so that a refused request grants nothing and leaves nothing half done for a later save.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/inbox/server/InboxFilterHandler.h"
#include "game_logic/inbox/shared/InboxMessages.h"

namespace Tarnwick {

using IInboxRepository = PlayerTable<InboxData>;
using IGlobalMessageRepository = PlayerTable<GlobalMessageData>;

namespace InboxRepositories {
/// Makes the player's empty inbox; nothing is stored before the table is saved.
Ref<InboxData> AddNew(IInboxRepository& inboxes, int64_t userId);
/// Those active from `from` on, or later, in table order.
std::vector<Ref<GlobalMessageData>> GetDataFromDate(const IGlobalMessageRepository& messages, DateTime from);
}  // namespace InboxRepositories

class InboxService final : public GameService {
public:
    explicit InboxService(ServerRegistry& server);

    Ref<LoadInboxResult> LoadInbox(const ActionContext& context);
    Ref<LoadInboxResult> ReadMessage(const ActionContext& context, const Ref<HandleMessageRequest>& request);
    Ref<LoadInboxResult> ClaimMessage(const ActionContext& context, const Ref<HandleMessageRequest>& request);
    Ref<LoadInboxResult> DeleteMessage(const ActionContext& context, const Ref<HandleMessageRequest>& request);

private:
    /// The error answer, logged under the action's name.
    static Ref<LoadInboxResult> Refuse(const Ref<InboxData>& inbox, const char* error, const char* action);

    Part<IInboxRepository> inboxes{server};
    Part<IGlobalMessageRepository> globalMessages{server};
    Part<InboxFilterHandler> filterHandler{server};
};

}  // namespace Tarnwick
