// The client's copy of the player's inbox. Reads and deletes made in the inbox screens are applied to the copy at
// once and reach the server in batches, reads before deletes, when the window closes or before a claim.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/inbox/shared/InboxMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IInboxApi : public virtual IApi {
public:
    /// Drops what is pending: the server's inbox wins. A failure changes nothing.
    virtual Task<> LoadInbox() = 0;
    virtual Task<> ReadMessage(std::vector<int64_t> ids) = 0;
    /// Sends what is pending first; on success the rewards reach the client's caches before the messages change.
    virtual Task<> ClaimMessage(std::vector<int64_t> ids) = 0;
    virtual Task<> DeleteMessage(std::vector<int64_t> ids) = 0;
    /// The cached list itself; empty before the first load.
    virtual const std::vector<Ref<InboxMessage>>& GetMessages() const = 0;
    /// Marks it read here; sent by the next RunCachedMessages.
    virtual void CacheReadMessage(int64_t id) = 0;
    /// Removes it here; sent by the next RunCachedMessages.
    virtual void CacheDeleteMessage(int64_t id) = 0;
    /// One read request, then one delete request, for what is pending; nothing when nothing is.
    virtual Task<> RunCachedMessages() = 0;
};

/// The hub and, for claims, the reward API must be in the common locator.
Ref<IInboxApi> MakeInboxApi();

}  // namespace Tarnwick
