// The actions of the rune service, what each carries, and the merge chain's calculator that the screens read.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Make `Amount` runes of the recipe's next tier out of the stack of this definition and tier.
struct RuneMerge {
    int64_t RuneDefinitionId = 0;
    ItemTier Tier{};
    int32_t Amount = 0;

    bool operator==(const RuneMerge&) const = default;

    static void Describe(TypeBuilder<RuneMerge> type);
};

struct LoadRunesResult : Result {
    std::vector<int64_t> EquippedDefinitionIds;  // The four slots' stack ids, 0 for empty.
    std::vector<Ref<IRune>> Runes;

    static void Describe(TypeBuilder<LoadRunesResult> type);
};

struct EquipRuneRequest : Object {
    int64_t RuneId = 0;
    int32_t SlotIndex = 0;

    static void Describe(TypeBuilder<EquipRuneRequest> type);
};

struct UnequipRuneRequest : Object {
    int32_t SlotIndex = 0;

    static void Describe(TypeBuilder<UnequipRuneRequest> type);
};

struct RuneEquipmentChangeResult : Result {
    std::vector<int64_t> EquippedRuneIds;

    static void Describe(TypeBuilder<RuneEquipmentChangeResult> type);
};

/// `ChangedRuneIds` names every stack that the order reads or writes.
struct MergeRunesRequest : Object {
    std::vector<RuneMerge> RunesToUpgrade;
    std::vector<int64_t> ChangedRuneIds;

    static void Describe(TypeBuilder<MergeRunesRequest> type);
};

struct MergeRunesResult : Result {
    std::vector<Ref<IRune>> UpdatedRunes;  // With their new amounts; those at 0 are deleted.

    static void Describe(TypeBuilder<MergeRunesResult> type);
};

struct CheatAddRuneRequest : Object {
    std::vector<int64_t> RuneDefinitionIds;
    Tarnwick::ItemTier ItemTier{};

    static void Describe(TypeBuilder<CheatAddRuneRequest> type);
};

namespace RuneManagementServiceConstants {
inline constexpr uint8_t SERVICE_ID = 39;
inline constexpr ServiceAction<void, LoadRunesResult> LOAD_RUNES{SERVICE_ID, 1};
inline constexpr ServiceAction<EquipRuneRequest, RuneEquipmentChangeResult> EQUIP_RUNE{SERVICE_ID, 2};
inline constexpr ServiceAction<UnequipRuneRequest, RuneEquipmentChangeResult> UNEQUIP_RUNE{SERVICE_ID, 3};
inline constexpr ServiceAction<MergeRunesRequest, MergeRunesResult> MERGE_RUNES{SERVICE_ID, 4};
inline constexpr ServiceAction<CheatAddRuneRequest, Result> CHEAT_ADD_RUNE{SERVICE_ID, 101};

inline constexpr int32_t SLOT_COUNT = 4;
}  // namespace RuneManagementServiceConstants

/// Reads the merge chain of the rune settings.
class IRuneCalculator : public virtual Object {
public:
    /// The first recipe for the tier, or none.
    virtual Ref<RuneMergeRecipe> GetRecipeForTier(ItemTier tier) const = 0;
    /// Whether the stack holds enough for one merge.
    virtual bool CanMerge(const Ref<IRune>& rune) const = 0;
    /// The tier itself at the end of the chain.
    virtual ItemTier GetNextTier(ItemTier tier) const = 0;
};

class RuneCalculator final : public IRuneCalculator {
public:
    explicit RuneCalculator(Ref<IRuneSettingsDefinition> mergeSettings) : mergeSettings(std::move(mergeSettings)) {}

    Ref<RuneMergeRecipe> GetRecipeForTier(ItemTier tier) const override;
    bool CanMerge(const Ref<IRune>& rune) const override;
    ItemTier GetNextTier(ItemTier tier) const override;

private:
    const Ref<IRuneSettingsDefinition> mergeSettings;
};

}  // namespace Tarnwick
