// The server's records of each player's persistent store items, and how a new record is made.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

/// At most one record for each player and item definition.
class StoreItemDataRepository final : public PlayerTable<StoreItem> {
public:
    using Items = OrderedMap<int64_t, Ref<IStoreItem>>;

    StoreItemDataRepository() : PlayerTable("StoreItemsTable") {}

    /// The player's records by item definition id. They are the live records: a caller that changes one calls Save.
    Items GetStoreItemsByDefinitionForUserId(int64_t userId) const;
    /// The same live records, for a caller that only reads them.
    Items GetStoreItemsByDefinitionForUserIdNoTracking(int64_t userId) const {
        return GetStoreItemsByDefinitionForUserId(userId);
    }
    /// The records of every player in that store, by record id.
    Items GetStoreItemsByStoreId(int64_t storeId) const;
};
using IStoreItemDataRepository = StoreItemDataRepository;

class IStoreItemFactory : public virtual Object {
public:
    /// A new record, not stored: with an availability exactly for a persistent item, and the kept roll of an item
    /// with persistent rewards.
    virtual Ref<IStoreItem> Create(const IStoreItemDefinition& definition, int64_t userId) = 0;
};

class StoreDefinitionsRepository final : public ADefinitionRepository<StoreDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStoreDefinitionsRepository = StoreDefinitionsRepository;

class StoreItemDefinitionsRepository final : public ADefinitionRepository<StoreItemDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStoreItemDefinitionsRepository = StoreItemDefinitionsRepository;

class StoreLayoutDefinitionsRepository final : public ADefinitionRepository<StoreLayoutDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IStoreLayoutDefinitionsRepository = StoreLayoutDefinitionsRepository;

}  // namespace Tarnwick
