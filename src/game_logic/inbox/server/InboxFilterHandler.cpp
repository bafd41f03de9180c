#include "game_logic/inbox/server/InboxFilterHandler.h"

#include <algorithm>

#include "game_logic/player_profile/server/PlayerProfileParts.h"

namespace Tarnwick {

Ref<PlayerGlobalData> InboxFilterHandler::Profile(const Session& session) const {
    return server.Get<IPlayerProfileRepository>().FirstOfUser(session.UserId);
}

std::vector<Ref<IGlobalMessageData>> InboxFilterHandler::FilterMessages(
    const Session& session, const std::vector<Ref<IGlobalMessageData>>& messages) const {
    std::vector<Ref<IGlobalMessageData>> admitted;
    for (const auto& message : messages) {
        if (CheckFilter(session, message->InboxFilter)) admitted.push_back(message);
    }
    return admitted;
}

bool InboxFilterHandler::CheckFilter(const Session& session, const Ref<IInboxFilter>& filter) const {
    if (!filter) return false;
    if (const auto flags = As<AccountFlagFilter>(filter)) {
        const auto profile = Profile(session);
        if (!profile) return false;
        const auto wanted = static_cast<int64_t>(flags->AccountFlag);
        return (wanted & ~static_cast<int64_t>(profile->AccountFlags)) == 0;
    }
    if (As<AllPlayerFilter>(filter)) return true;
    if (const auto chapter = As<ChapterFilter>(filter)) {
        const auto profile = Profile(session);
        return profile && chapter->MinChapterReached <= profile->ChapterUnlocked &&
               profile->ChapterUnlocked <= chapter->MaxChapterReached;
    }
    if (const auto version = As<ClientVersionFilter>(filter)) return session.ClientVersion == version->ClientVersion;
    if (const auto noneOf = As<MultipleExclusiveFilter>(filter)) {
        return std::ranges::none_of(noneOf->Filters, [&](const auto& inner) { return CheckFilter(session, inner); });
    }
    if (const auto anyOf = As<MultipleFilter>(filter)) {
        return std::ranges::any_of(anyOf->Filters, [&](const auto& inner) { return CheckFilter(session, inner); });
    }
    if (const auto level = As<PlayerLevelFilter>(filter)) {
        const auto profile = Profile(session);
        return profile && level->MinReached <= profile->Level && profile->Level <= level->MaxReached;
    }
    return false;
}

}  // namespace Tarnwick
