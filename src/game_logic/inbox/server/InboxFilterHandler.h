// Decides which global messages reach the player of a session, by their audience filters. It reads the session's
// client version and the player's level, chapter and account flags afresh for every test, and keeps nothing.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/inbox/shared/InboxMessages.h"
#include "game_logic/session/shared/Session.h"

namespace Tarnwick {

class InboxFilterHandler : public virtual Object, public ServerPart {
public:
    explicit InboxFilterHandler(ServerRegistry& server) : ServerPart(server) {}

    /// Those whose filter admits the player, in the given order.
    std::vector<Ref<IGlobalMessageData>> FilterMessages(const Session& session,
                                                        const std::vector<Ref<IGlobalMessageData>>& messages) const;
    /// A missing filter, or one of an unknown kind, admits nobody.
    bool CheckFilter(const Session& session, const Ref<IInboxFilter>& filter) const;

private:
    bool AccountFlagChecker(const Session& session, const AccountFlagFilter& filter) const;
    bool ChapterChecker(const Session& session, const ChapterFilter& filter) const;
    static bool VersionChecker(const Session& session, const ClientVersionFilter& filter);
    bool MultipleExclusiveChecker(const Session& session, const MultipleExclusiveFilter& filter) const;
    bool MultipleChecker(const Session& session, const MultipleFilter& filter) const;
    bool PlayerLevelChecker(const Session& session, const PlayerLevelFilter& filter) const;
    /// Read afresh for every test.
    Ref<PlayerGlobalData> Profile(const Session& session) const;
};

}  // namespace Tarnwick
