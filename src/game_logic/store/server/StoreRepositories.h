// The server's records of each player's persistent store items, and how a new record is made.
#pragma once

#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

/// At most one record for each player and item definition.
using IStoreItemDataRepository = PlayerTable<StoreItem>;

/// The player's records by item definition id. They are the live records: a caller that changes one calls Save.
OrderedMap<int64_t, Ref<IStoreItem>> GetStoreItemsByDefinitionForUserId(const IStoreItemDataRepository& repository,
                                                                        int64_t userId);

class IStoreItemFactory : public virtual Object {
public:
    /// A new record, not stored: with an availability exactly for a persistent item, and the kept roll of an item
    /// with persistent rewards.
    virtual Ref<IStoreItem> Create(const IStoreItemDefinition& definition, int64_t userId) = 0;
};

}  // namespace Tarnwick
