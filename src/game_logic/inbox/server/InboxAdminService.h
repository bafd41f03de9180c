// How an operator manages the inbox: global messages, and messages sent to players named by their public user
// identifiers. No request reaches it; the host calls it directly.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/Result.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/inbox/shared/InboxMessages.h"

namespace Tarnwick {

class IInboxAdminService : public virtual Object {
public:
    /// The record gets the next free id, and so does its message.
    virtual Ref<Result> AddGlobalMessage(const Ref<IGlobalMessageData>& data) = 0;
    /// All of them, or none when one does not exist. Copies already delivered stay.
    virtual Ref<Result> DeleteGlobalMessages(const std::vector<int64_t>& messageIds) = 0;
    virtual std::vector<Ref<IGlobalMessageData>> GetGlobalMessages() = 0;
    /// A copy for each player, with an id below every other of that inbox; nothing when one identifier names nobody.
    virtual Ref<Result> AddMessageToUsers(const Ref<InboxMessage>& message,
                                          const std::vector<std::string>& userIdentifiers) = 0;
    /// Every message with one of the ids. Throws ArgumentException for an identifier that names nobody.
    virtual Ref<Result> DeleteUserMessages(const std::string& userIdentifier,
                                           const std::vector<int64_t>& messageIds) = 0;
    /// None when the player has no inbox yet. Throws ArgumentException for an identifier that names nobody.
    virtual Ref<IInboxData> GetUserInbox(const std::string& userIdentifier) = 0;
};

class InboxAdminService final : public IInboxAdminService, public ServerPart {
public:
    explicit InboxAdminService(ServerRegistry& server) : ServerPart(server) {}

    Ref<Result> AddGlobalMessage(const Ref<IGlobalMessageData>& data) override;
    Ref<Result> DeleteGlobalMessages(const std::vector<int64_t>& messageIds) override;
    std::vector<Ref<IGlobalMessageData>> GetGlobalMessages() override;
    Ref<Result> AddMessageToUsers(const Ref<InboxMessage>& message,
                                  const std::vector<std::string>& userIdentifiers) override;
    Ref<Result> DeleteUserMessages(const std::string& userIdentifier, const std::vector<int64_t>& messageIds) override;
    Ref<IInboxData> GetUserInbox(const std::string& userIdentifier) override;

private:
    int64_t RequireUserId(const std::string& userIdentifier) const;
};

}  // namespace Tarnwick
