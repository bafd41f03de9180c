/*
 * Tests one audience filter after another against the session of a player. A list of messages goes
 * through the dispatcher, which picks the checker by the filter's class; the two list filters call
 * back into the dispatcher, so filters nest to whatever depth the data has. The level, chapter and
 * flag checks refuse a player without a profile.
 */
#include "game_logic/inbox/server/InboxFilterHandler.h"

#include <algorithm>

#include "game_logic/player_profile/server/PlayerProfileParts.h"

namespace Tarnwick {

Ref<PlayerGlobalData> InboxFilterHandler::Profile(const Session& session) const {
    return server.Get<IPlayerProfileRepository>().GetDataByUserId(session.UserId);
}

std::vector<Ref<IGlobalMessageData>> InboxFilterHandler::FilterMessages(
    const Session& session, const std::vector<Ref<IGlobalMessageData>>& messages) const {
    std::vector<Ref<IGlobalMessageData>> admitted;
    for (const auto& message : messages) {
        if (CheckFilter(session, message->InboxFilter)) admitted.push_back(message);
    }
    return admitted;
}

// The filter classes all derive directly from the base, so at most one branch matches and their
// order is free. NoPlayerFilter has no branch: it falls through to the last line, like an unknown
// kind.
bool InboxFilterHandler::CheckFilter(const Session& session, const Ref<IInboxFilter>& filter) const {
    if (!filter) return false;
    if (const auto flags = As<AccountFlagFilter>(filter)) return AccountFlagChecker(session, *flags);
    if (As<AllPlayerFilter>(filter)) return true;
    if (const auto chapter = As<ChapterFilter>(filter)) return ChapterChecker(session, *chapter);
    if (const auto version = As<ClientVersionFilter>(filter)) return VersionChecker(session, *version);
    if (const auto noneOf = As<MultipleExclusiveFilter>(filter)) return MultipleExclusiveChecker(session, *noneOf);
    if (const auto anyOf = As<MultipleFilter>(filter)) return MultipleChecker(session, *anyOf);
    if (const auto level = As<PlayerLevelFilter>(filter)) return PlayerLevelChecker(session, *level);
    return false;
}

bool InboxFilterHandler::AccountFlagChecker(const Session& session, const AccountFlagFilter& filter) const {
    const auto profile = Profile(session);
    if (!profile) return false;
    // Keeps the wanted bits that the player lacks. Wanted 6 against held 7 leaves 0 and admits;
    // against held 5 it leaves 2 and refuses. A filter of 0 admits whoever has a profile.
    return (static_cast<int64_t>(filter.AccountFlag) & ~static_cast<int64_t>(profile->AccountFlags)) == 0;
}

bool InboxFilterHandler::ChapterChecker(const Session& session, const ChapterFilter& filter) const {
    const auto profile = Profile(session);
    return profile && filter.MinChapterReached <= profile->ChapterUnlocked &&
           profile->ChapterUnlocked <= filter.MaxChapterReached;
}

bool InboxFilterHandler::VersionChecker(const Session& session, const ClientVersionFilter& filter) {
    return session.ClientVersion == filter.ClientVersion;
}

bool InboxFilterHandler::MultipleExclusiveChecker(const Session& session, const MultipleExclusiveFilter& filter) const {
    // An empty list admits everybody. An inner filter that is null, unknown or lacks a profile to
    // test counts as not admitting, and so helps the player in.
    return std::ranges::none_of(filter.Filters, [&](const auto& inner) { return CheckFilter(session, inner); });
}

bool InboxFilterHandler::MultipleChecker(const Session& session, const MultipleFilter& filter) const {
    // An empty list admits nobody.
    return std::ranges::any_of(filter.Filters, [&](const auto& inner) { return CheckFilter(session, inner); });
}

bool InboxFilterHandler::PlayerLevelChecker(const Session& session, const PlayerLevelFilter& filter) const {
    const auto profile = Profile(session);
    return profile && filter.MinReached <= profile->Level && profile->Level <= filter.MaxReached;
}

}  // namespace Tarnwick
