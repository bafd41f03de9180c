// What the merging screen can merge in the inventory it shows: whether one item has food enough for a merge, whether
// merge-all has anything to do, and the plan of merge-all. Built from the recipes and every gear item (tokens aside,
// worn ones included) each time the inventory is filled, read, and dropped.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "game_logic/gear/shared/GearRecords.h"

namespace Tarnwick {

class IGearManagementApi;

class GearMergeAnalysis final : public Object {
public:
    static Ref<GearMergeAnalysis> CreateAnalysis(Ref<IGearManagementApi> gearManagementApi,
                                                 const IGearMergeSettingsDefinition& settings,
                                                 std::vector<Ref<IGearItem>> gearItems);

    /// Some group of one definition and one tier up to Rare is large enough for one merge.
    bool IsMassMergeAvailable() const { return isMassMergeAvailable; }
    /// Enough food for one merge of this item is in the inventory.
    bool CanBeMerged(const IGearItem& item) const;
    /// None for a tier without a recipe.
    Ref<GearMergeRecipe> RecipeFor(ItemTier tier) const;
    /// Merge-all: Common, then Uncommon, then Rare items of one definition merged with each other, worn items kept
    /// first; a later order may name an item that an earlier one upgraded. Items are named by their ids.
    std::vector<Ref<MergeOrder>> GenerateMergeList() const;

private:
    std::vector<Ref<IGearItem>> gearItems;
    Ref<IGearManagementApi> gearManagementApi;
    std::map<ItemTier, Ref<GearMergeRecipe>> cachedRecipes;
    /// Items not worn, by tier and slot.
    std::map<std::pair<ItemTier, ItemSlot>, int32_t> foodTiers;
    /// All items, by tier and definition id.
    std::map<std::pair<ItemTier, int64_t>, int32_t> foodItems;
    bool isMassMergeAvailable = false;
};

}  // namespace Tarnwick
