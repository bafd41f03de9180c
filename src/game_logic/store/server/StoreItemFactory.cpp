/*
 * Looks up players' store records and makes new ones. Create copies the definition's rule into a
 * fresh availability and rolls the reward at once if it is to be kept; storing the record is left
 * to the caller.
 */
#include "game_logic/store/server/StoreItemFactory.h"

#include "communication/logging/Logger.h"
#include "game_logic/rewards/shared/RewardGenerator.h"
#include "runtime/Errors.h"

namespace Tarnwick {

StoreItemDataRepository::Items StoreItemDataRepository::GetStoreItemsByDefinitionForUserId(int64_t userId) const {
    Items items;
    // A second record of one definition would be a damaged table; the first one counts.
    for (const auto& item : AllOfUser(userId)) {
        if (!items.Find(item->DefinitionId)) items.Add(item->DefinitionId, item);
    }
    return items;
}

StoreItemDataRepository::Items StoreItemDataRepository::GetStoreItemsByStoreId(int64_t storeId) const {
    Items items;
    // Keyed by record id because the result spans players: many of them can have a record of the
    // same definition.
    for (const auto& item : Where([storeId](const StoreItem& item) { return item.StoreId == storeId; }))
        items.Add(item->Id, item);
    return items;
}

Ref<IStoreItem> StoreItemFactory::Create(const IStoreItemDefinition& definition, int64_t userId) {
    const auto item = Make<StoreItem>();
    item->UserId = userId;
    item->DefinitionId = definition.Id;
    item->Availability = ConfigureAvailability(definition.AvailabilityDefinition);
    // Other items keep no table here; their reward is rolled at the purchase.
    if (definition.AvailabilityDefinition && definition.AvailabilityDefinition->PersistentRewards)
        item->RewardTable = GenerateRewardTable(definition.RewardTable.DefinitionId);
    return item;
}

std::optional<StoreItemAvailability> StoreItemFactory::ConfigureAvailability(
    const std::optional<AvailabilityDefinition>& definition) const {
    if (!definition) return std::nullopt;
    StoreItemAvailability availability;
    availability.RemainingCount = definition->LimitedCount;
    // The offer runs from the making of the record, so each player has their own end: with
    // TimeMinutes 90, a record made at 10:00 ends at 11:30.
    availability.EndTime = definition->TimeLimitMode == TimeLimitMode::Limited
                               ? Now().AddClamped(TimeSpan::FromMinutes(definition->TimeMinutes))
                               : DateTime::MaxValue;
    // Stands for never bought. It lies so far back that a daily or repeatable item is open for its
    // first purchase.
    availability.LastPurchaseTime = DateTime::MinValue;
    return availability;
}

Ref<RewardTable> StoreItemFactory::GenerateRewardTable(int64_t rewardTableDefinitionId) const {
    const Logger logger = LogManager::GetLogger<StoreItemFactory>();
    try {
        const auto definition = Content().Find<RewardTableDefinition>(rewardTableDefinitionId);
        if (!definition) {
            logger.Error("Failed to find definition of a reward table id {RewardTableId}", rewardTableDefinitionId);
            // An empty table lets the record be made, so one broken reward table does not fail the
            // load of all stores.
            return Make<RewardTable>();
        }
        return server.Get<IRewardGenerator>().GenerateReward(*definition);
    } catch (...) {
        // A cancelled action must stop here instead of going on with an empty reward.
        if (IsCancellation(std::current_exception())) throw;
        logger.Error(std::current_exception(), "Failed to generate rewards for reward table id {RewardTableId}",
                     rewardTableDefinitionId);
        return Make<RewardTable>();
    }
}

}  // namespace Tarnwick
