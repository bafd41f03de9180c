// Who receives a global message. A filter is data only; the server's filter handler applies it. In JSON a filter names
// its class under "$type" and, for older readers, under "Kind".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/SerializableObject.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct AInboxFilter : SerializableObject {
    /// The short name of the filter's class, as JSON names it.
    std::string Kind() const;

    static void Describe(TypeBuilder<AInboxFilter> type);
};

using IInboxFilter = AInboxFilter;

/// Players that hold every one of the flags.
struct AccountFlagFilter : AInboxFilter {
    AccountFlags AccountFlag{};

    static void Describe(TypeBuilder<AccountFlagFilter> type);
};

struct AllPlayerFilter : AInboxFilter {
    static void Describe(TypeBuilder<AllPlayerFilter> type);
};

/// Players whose unlocked chapter lies between the two, both included.
struct ChapterFilter : AInboxFilter {
    int32_t MaxChapterReached = 0;
    int32_t MinChapterReached = 0;

    static void Describe(TypeBuilder<ChapterFilter> type);
};

/// Sessions of exactly this client version.
struct ClientVersionFilter : AInboxFilter {
    std::string ClientVersion;

    static void Describe(TypeBuilder<ClientVersionFilter> type);
};

/// Players that none of the filters admits.
struct MultipleExclusiveFilter : AInboxFilter {
    std::vector<Ref<IInboxFilter>> Filters;

    static void Describe(TypeBuilder<MultipleExclusiveFilter> type);
};

/// Players that at least one of the filters admits.
struct MultipleFilter : AInboxFilter {
    std::vector<Ref<IInboxFilter>> Filters;

    static void Describe(TypeBuilder<MultipleFilter> type);
};

struct NoPlayerFilter : AInboxFilter {
    static void Describe(TypeBuilder<NoPlayerFilter> type);
};

/// Players whose level lies between the two, both included.
struct PlayerLevelFilter : AInboxFilter {
    int32_t MaxReached = 0;
    int32_t MinReached = 0;

    static void Describe(TypeBuilder<PlayerLevelFilter> type);
};

void RegisterInboxFilters();

}  // namespace Tarnwick
