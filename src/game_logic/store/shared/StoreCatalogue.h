// The stores, their items, and a player's record of an item whose sale is limited.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class TimeLimitMode { None, Daily, Repeatable, Limited };
ENUM_NAMES(TimeLimitMode, None, Daily, Repeatable, Limited);

struct StoreDefinition : VersionContentDefinition {
    std::string StoreKey;  // Unique among stores.
    std::vector<Selection<IStoreItemDefinition>> OrderedItems;

    static void Describe(TypeBuilder<StoreDefinition> type);
};

using IStoreDefinition = StoreDefinition;

struct InAppPurchaseDefinition {
    std::string ProductId;

    static void Describe(TypeBuilder<InAppPurchaseDefinition> type);
};

struct AvailabilityDefinition {
    int32_t LimitedCount = 0;  // Purchases for each period.
    TimeLimitMode TimeLimitMode{};
    int32_t TimeMinutes = 0;         // The window of a repeatable item, or the lifetime of a limited one.
    bool PersistentRewards = false;  // The reward is rolled once, and every purchase grants that roll.

    static void Describe(TypeBuilder<AvailabilityDefinition> type);
};

struct StoreItemDefinition : VersionContentDefinition {
    std::string DisplayName;
    std::string Description;
    Asset2DKeyDefinition IconSprite{};
    bool Sale = false;
    bool PromoLayout = false;
    std::optional<InAppPurchaseDefinition> InAppPurchaseDefinition;
    std::vector<Ref<CurrencyTransactionDefinition>> InGamePrice;
    std::vector<Ref<CurrencyTransactionDefinition>> InGameSalePrice;  // Only shown, never taken.
    Selection<IRewardTableDefinition> RewardTable;
    std::optional<AvailabilityDefinition> AvailabilityDefinition;
    /// Whether each player has a stored record of it.
    bool IsPersistent() const { return AvailabilityDefinition.has_value(); }
    /// Whether it is sold for real money.
    bool IsIAP() const { return InAppPurchaseDefinition.has_value(); }

    static void Describe(TypeBuilder<StoreItemDefinition> type);
};

struct StoreItemAvailability {
    int32_t RemainingCount = 0;
    DateTime EndTime{};
    DateTime LastPurchaseTime{};  // For a repeatable item, when its window began.

    static void Describe(TypeBuilder<StoreItemAvailability> type);
};

struct StoreItem : SerializableObjectWithId {
    int64_t UserId = 0;
    int64_t DefinitionId = 0;
    int64_t StoreId = 0;
    std::optional<StoreItemAvailability> Availability;  // Present exactly for a persistent item.
    Ref<RewardTable> RewardTable;                       // The kept roll of an item with persistent rewards.

    static void Describe(TypeBuilder<StoreItem> type);
};

using IStoreItem = StoreItem;

/// The two tests that the rest of the game asks of an item definition.
struct StoreItemDefinitionExtensions {
    /// Whether each player has a stored record of it, with availability rules.
    static bool IsPersistent(const IStoreItemDefinition& definition) { return definition.IsPersistent(); }
    /// Whether it is sold for real money, which the in-game purchase refuses.
    static bool IsIAP(const IStoreItemDefinition& definition) { return definition.IsIAP(); }
};

void RegisterStoreCatalogue();

}  // namespace Tarnwick
