// Makes a player's record of a store item: the availability that its definition asks for and, for an item whose
// reward is rolled once, that roll. The server has one, which the store service uses.
#pragma once

#include <optional>

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/store/server/StoreRepositories.h"

namespace Tarnwick {

struct RewardTable;

class StoreItemFactory final : public ServerPart, public IStoreItemFactory {
public:
    explicit StoreItemFactory(ServerRegistry& server) : ServerPart(server) {}

    Ref<IStoreItem> Create(const IStoreItemDefinition& definition, int64_t userId) override;

    /// None for none. A limited item's offer ends TimeMinutes after now; every other item's never.
    std::optional<StoreItemAvailability> ConfigureAvailability(
        const std::optional<AvailabilityDefinition>& definition) const;
    /// Never none: a missing table or a failing roll is logged and gives an empty table.
    Ref<RewardTable> GenerateRewardTable(int64_t rewardTableDefinitionId) const;
};

}  // namespace Tarnwick
