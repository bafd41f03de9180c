/*
 * Lists the fields of the gear service's requests and results for the runtime's type system.
 * Results name Result as their base, so what all answers share is described there, while requests
 * and MergeOrder list just their own members. The header ties most of these types to numbered
 * actions, and both ends have to agree on the fields described here.
 */
#include "game_logic/gear/shared/GearMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void EquipGearRequest::Describe(TypeBuilder<EquipGearRequest> type) {
    type.Fields(FIELD(GearItemId));
}

void EquipGearResult::Describe(TypeBuilder<EquipGearResult> type) {
    type.Base<Result>().Fields(FIELD(EquippedGear));
}

void UnequipGearRequest::Describe(TypeBuilder<UnequipGearRequest> type) {
    type.Fields(FIELD(GearItemId));
}

void UnequipGearResult::Describe(TypeBuilder<UnequipGearResult> type) {
    type.Base<Result>().Fields(FIELD(EquippedGear));
}

void UpgradeGearRequest::Describe(TypeBuilder<UpgradeGearRequest> type) {
    type.Fields(FIELD(GearItemId), FIELD(UpgradeCount));
}

void UpgradeGearResult::Describe(TypeBuilder<UpgradeGearResult> type) {
    // Within this struct the name UpgradeCost means the list of transactions, not the price row
    // type of the same name.
    type.Base<Result>().Fields(FIELD(UpgradedGear), FIELD(UpgradeCost), FIELD(Slots));
}

void MergeGearRequest::Describe(TypeBuilder<MergeGearRequest> type) {
    type.Fields(FIELD(GearItemId), FIELD(FoodGearItemIds));
}

void MergeGearResult::Describe(TypeBuilder<MergeGearResult> type) {
    type.Base<Result>().Fields(FIELD(UpgradedGear));
}

void RecycleGearRequest::Describe(TypeBuilder<RecycleGearRequest> type) {
    type.Fields(FIELD(GearItemId), FIELD(TierDown));
}

void RecycleGearResult::Describe(TypeBuilder<RecycleGearResult> type) {
    type.Base<Result>().Fields(FIELD(RecycledGearItem), FIELD(ReturnedCost), FIELD(RefundedTokens));
}

void MergeOrder::Describe(TypeBuilder<MergeOrder> type) {
    // These names differ from GearItemId and FoodGearItemIds in MergeGearRequest, though they play
    // the same parts, so the two descriptions are not interchangeable.
    type.Fields(FIELD(GearId), FIELD(FoodIds));
}

void MassMergeGearRequest::Describe(TypeBuilder<MassMergeGearRequest> type) {
    type.Fields(FIELD(MergeList));
}

void MassMergeGearResult::Describe(TypeBuilder<MassMergeGearResult> type) {
    // A list here, whereas the field of the same name in MergeGearResult holds a single item.
    type.Base<Result>().Fields(FIELD(UpgradedGear));
}

void LoadGearResult::Describe(TypeBuilder<LoadGearResult> type) {
    type.Base<Result>().Fields(FIELD(EquippedGear), FIELD(Gear), FIELD(StatScaling), FIELD(GearSlots));
}

void GetSlotLevelsResult::Describe(TypeBuilder<GetSlotLevelsResult> type) {
    type.Base<Result>().Fields(FIELD(Slots), FIELD(Fresh));
}

void CheatAddGearRequest::Describe(TypeBuilder<CheatAddGearRequest> type) {
    type.Fields(FIELD(GearDefinitionIds), FIELD(ItemTier));
}

void CheatAddGearResult::Describe(TypeBuilder<CheatAddGearResult> type) {
    type.Base<Result>().Fields(FIELD(GearItem), FIELD(GearItems), FIELD(BonusCash));
}

void CheatUpgradeGearRequest::Describe(TypeBuilder<CheatUpgradeGearRequest> type) {
    type.Fields(FIELD(UpgradeCount));
}

void CheatUpgradeGearResult::Describe(TypeBuilder<CheatUpgradeGearResult> type) {
    type.Base<Result>().Fields(FIELD(Slots));
}

void MissionDropGearRequest::Describe(TypeBuilder<MissionDropGearRequest> type) {
    type.Fields(FIELD(Victory));
}

void MissionDropGearResult::Describe(TypeBuilder<MissionDropGearResult> type) {
    type.Base<Result>().Fields(FIELD(GearItem));
}

void RegisterGearMessages() {
    // MergeOrder is neither a request nor a result; it occurs only as an element of
    // MassMergeGearRequest's list, so no action names it as a type.
    RegisterTypes<MergeOrder>();
}

}  // namespace Tarnwick
