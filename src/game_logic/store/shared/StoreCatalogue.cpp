/*
 * Lists the fields of the store's definitions and of the player's item record for the type system,
 * and registers the types that stand on their own. The smaller structs have no base and are
 * described as plain values, because they are held inside a store item definition or a store item.
 */
#include "game_logic/store/shared/StoreCatalogue.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void StoreDefinition::Describe(TypeBuilder<StoreDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(StoreKey), FIELD(OrderedItems));
}

void InAppPurchaseDefinition::Describe(TypeBuilder<InAppPurchaseDefinition> type) {
    type.Fields(FIELD(ProductId));
}

void AvailabilityDefinition::Describe(TypeBuilder<AvailabilityDefinition> type) {
    type.Fields(FIELD(LimitedCount), FIELD(TimeLimitMode), FIELD(TimeMinutes), FIELD(PersistentRewards));
}

// Name and description are marked as holding text keys, so their strings are keys and not the
// words to show.
void StoreItemDefinition::Describe(TypeBuilder<StoreItemDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Description).With(HoldsTextKey{}), FIELD(IconSprite),
        FIELD(Sale), FIELD(PromoLayout), FIELD(InAppPurchaseDefinition), FIELD(InGamePrice), FIELD(InGameSalePrice),
        FIELD(RewardTable), FIELD(AvailabilityDefinition));
}

void StoreItemAvailability::Describe(TypeBuilder<StoreItemAvailability> type) {
    // A count below nought is one that started spent: an offer's limit of nought or below allows no purchase.
    type.Fields(FIELD(RemainingCount), FIELD(EndTime), FIELD(LastPurchaseTime));
}

void StoreItem::Describe(TypeBuilder<StoreItem> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(DefinitionId), FIELD(StoreId),
                                                 FIELD(Availability), FIELD(RewardTable));
}

// Definitions and the player's record are registered by different calls, since a store item is
// player data and not version content.
void RegisterStoreCatalogue() {
    RegisterDefinitions<StoreDefinition, StoreItemDefinition>();
    RegisterTypes<StoreItem>();
}

}  // namespace Tarnwick
