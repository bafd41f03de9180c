// Server service 40: the player's inbox. A load delivers the global messages that became active since the previous
// load and admit the player; read, claim and delete act on messages by id, and check every id before they change
// anything, so that a refused request grants nothing and leaves nothing half done for a later save.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/inbox/server/InboxFilterHandler.h"
#include "game_logic/inbox/shared/InboxMessages.h"

namespace Tarnwick {

/// Each player's inbox: one record for each player.
class InboxDataRepository final : public PlayerTable<InboxData> {
public:
    InboxDataRepository() : PlayerTable("InboxDataTable") {}

    Ref<InboxData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
    /// The inboxes of those players; a player listed twice counts once.
    Records GetDataByUserIds(const std::vector<int64_t>& userIds) const;
    /// The player's empty inbox, never checked. Not saved.
    Ref<InboxData> AddNew(int64_t userId) {
        const auto inbox = PlayerTable::AddNew(userId);
        inbox->LastTimeCheck = DateTime::MinValue;
        return inbox;
    }
};
using IInboxRepository = InboxDataRepository;

/// The messages for everybody whom their filter admits; they belong to no player.
class GlobalMessageDataRepository final : public PlayerTable<GlobalMessageData> {
public:
    GlobalMessageDataRepository() : PlayerTable("GlobalMessageDataTable") {}

    /// Those active from `from` on, or later, in table order.
    Records GetDataFromDate(DateTime from) const {
        return Where([from](const GlobalMessageData& message) { return message.ActiveFrom >= from; });
    }
    Records GetAllData() const { return GetAll(); }
};
using IGlobalMessageRepository = GlobalMessageDataRepository;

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
