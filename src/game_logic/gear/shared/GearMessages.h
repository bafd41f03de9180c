// The actions of the gear service, and what each one carries.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

using SlotLevels = OrderedMap<ItemSlot, int64_t>;

struct EquipGearRequest : Object {
    int64_t GearItemId = 0;

    static void Describe(TypeBuilder<EquipGearRequest> type);
};

// Carries the whole record of worn items, not just the slot that changed, so the receiver can
// replace its copy outright.
struct EquipGearResult : Result {
    Ref<IEquippedGear> EquippedGear;

    static void Describe(TypeBuilder<EquipGearResult> type);
};

// Names the item to take off, not its slot; the slot follows from the entry that holds this id.
struct UnequipGearRequest : Object {
    int64_t GearItemId = 0;

    static void Describe(TypeBuilder<UnequipGearRequest> type);
};

struct UnequipGearResult : Result {
    Ref<IEquippedGear> EquippedGear;

    static void Describe(TypeBuilder<UnequipGearResult> type);
};

struct UpgradeGearRequest : Object {
    int64_t GearItemId = 0;
    int32_t UpgradeCount = 0;  // Level steps.

    static void Describe(TypeBuilder<UpgradeGearRequest> type);
};

struct UpgradeGearResult : Result {
    // A GearItem has no level field, so the effect of the upgrade shows in Slots and not in this
    // item.
    Ref<IGearItem> UpgradedGear;
    Transactions UpgradeCost;
    SlotLevels Slots;  // Every slot's level after the upgrade.

    static void Describe(TypeBuilder<UpgradeGearResult> type);
};

struct MergeGearRequest : Object {
    int64_t GearItemId = 0;  // Stays, one tier higher.
    // One id for each item to be eaten. The count must match the recipe's RequiredAmount, so a
    // recipe of 2 takes two ids here beside GearItemId.
    std::vector<int64_t> FoodGearItemIds;

    static void Describe(TypeBuilder<MergeGearRequest> type);
};

struct MergeGearResult : Result {
    Ref<IGearItem> UpgradedGear;

    static void Describe(TypeBuilder<MergeGearResult> type);
};

// Tiering down takes a sub-tier back to its base tier, such as Epic2 to Epic, not one step down
// the enum.
struct RecycleGearRequest : Object {
    int64_t GearItemId = 0;
    bool TierDown = false;  // Without it, nothing changes.

    static void Describe(TypeBuilder<RecycleGearRequest> type);
};

struct RecycleGearResult : Result {
    Ref<IGearItem> RecycledGearItem;
    Transactions ReturnedCost;
    std::vector<Ref<IGearItem>> RefundedTokens;  // Stored already.

    static void Describe(TypeBuilder<RecycleGearResult> type);
};

// One merge of a batch, with the same roles as in MergeGearRequest: GearId is kept and FoodIds are
// eaten.
struct MergeOrder : SerializableObject {
    int64_t GearId = 0;
    std::vector<int64_t> FoodIds;

    static void Describe(TypeBuilder<MergeOrder> type);
};

/// Orders apply in list order, each seeing what the earlier ones did.
struct MassMergeGearRequest : Object {
    // The order of the list matters: an item raised by one order has its new tier when a later
    // order names it, and an item already eaten is gone.
    std::vector<Ref<MergeOrder>> MergeList;

    static void Describe(TypeBuilder<MassMergeGearRequest> type);
};

// If one order raises item 7 and the next feeds 7 to item 10, the answer holds 10 alone; if the
// next raises 7 again instead, 7 is in it once.
struct MassMergeGearResult : Result {
    /// Each kept item that an order raised and no later order ate, once.
    std::vector<Ref<IGearItem>> UpgradedGear;

    static void Describe(TypeBuilder<MassMergeGearResult> type);
};

struct LoadGearResult : Result {
    Ref<IEquippedGear> EquippedGear;
    std::vector<Ref<IGearItem>> Gear;           // Tokens too.
    // This has the same C++ type as GearSlots, so the compiler does not notice if the two are
    // swapped: the numbers here are definition ids, those there are levels.
    OrderedMap<ItemSlot, int64_t> StatScaling;  // The scaling definition's id, by slot.
    SlotLevels GearSlots;                       // Empty when they could not be read.

    static void Describe(TypeBuilder<LoadGearResult> type);
};

struct GetSlotLevelsResult : Result {
    SlotLevels Slots;
    bool Fresh = false;  // The call created the player's slots.

    static void Describe(TypeBuilder<GetSlotLevelsResult> type);
};

struct CheatAddGearRequest : Object {
    std::vector<int64_t> GearDefinitionIds;
    // The type is written with its namespace because the member takes the same name, which would
    // otherwise change its meaning within the struct.
    Tarnwick::ItemTier ItemTier{};

    static void Describe(TypeBuilder<CheatAddGearRequest> type);
};

struct CheatAddGearResult : Result {
    Ref<IGearItem> GearItem;  // The first one made, or none.
    std::vector<Ref<IGearItem>> GearItems;
    Transactions BonusCash;

    static void Describe(TypeBuilder<CheatAddGearResult> type);
};

// Carries neither an item nor a slot, so the count is not aimed at a single one; the answer
// returns the levels by slot.
struct CheatUpgradeGearRequest : Object {
    int32_t UpgradeCount = 0;

    static void Describe(TypeBuilder<CheatUpgradeGearRequest> type);
};

struct CheatUpgradeGearResult : Result {
    SlotLevels Slots;

    static void Describe(TypeBuilder<CheatUpgradeGearResult> type);
};

/// Part of the contract, though no action takes or answers them.
struct MissionDropGearRequest : Object {
    bool Victory = false;

    static void Describe(TypeBuilder<MissionDropGearRequest> type);
};

struct MissionDropGearResult : Result {
    Ref<IGearItem> GearItem;

    static void Describe(TypeBuilder<MissionDropGearResult> type);
};

namespace GearManagementServiceConstants {
// The first number of every action below; the second tells the actions of this service apart and
// must stay unique among them. Client and server share these values, so changing one side alone
// breaks the match.
inline constexpr uint8_t SERVICE_ID = 31;
// A void request type marks an action that is called without a request body.
inline constexpr ServiceAction<void, LoadGearResult> LOAD_GEAR{SERVICE_ID, 1};
inline constexpr ServiceAction<EquipGearRequest, EquipGearResult> EQUIP_GEAR{SERVICE_ID, 2};
inline constexpr ServiceAction<UnequipGearRequest, UnequipGearResult> UNEQUIP_GEAR{SERVICE_ID, 3};
inline constexpr ServiceAction<UpgradeGearRequest, UpgradeGearResult> UPGRADE_GEAR{SERVICE_ID, 4};
inline constexpr ServiceAction<MergeGearRequest, MergeGearResult> MERGE_GEAR{SERVICE_ID, 5};
inline constexpr ServiceAction<RecycleGearRequest, RecycleGearResult> RECYCLE_GEAR{SERVICE_ID, 6};
inline constexpr ServiceAction<void, GetSlotLevelsResult> GET_SLOT_LEVELS{SERVICE_ID, 7};
inline constexpr ServiceAction<MassMergeGearRequest, MassMergeGearResult> MASS_MERGE_GEAR{SERVICE_ID, 8};
inline constexpr ServiceAction<void, CheatAddGearResult> CHEAT_ADD_ALL_GEAR{SERVICE_ID, 30};
// This 31 is the action's own number and only happens to equal SERVICE_ID.
inline constexpr ServiceAction<CheatAddGearRequest, CheatAddGearResult> CHEAT_ADD_SELECTED_GEAR{SERVICE_ID, 31};
inline constexpr ServiceAction<CheatUpgradeGearRequest, CheatUpgradeGearResult> CHEAT_UPGRADE_ALL_GEAR{SERVICE_ID, 32};
}  // namespace GearManagementServiceConstants

void RegisterGearMessages();

}  // namespace Tarnwick
