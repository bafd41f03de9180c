/*
 * Tallies an inventory once and answers merge questions from the tallies. CreateAnalysis indexes
 * the recipes by tier and counts the items in two ways, which CanBeMerged then compares with a
 * recipe without walking the items again. GenerateMergeList goes back to the items themselves and
 * plays the merges through, tier by tier. The counts are not updated later, so a changed inventory
 * needs a new analysis.
 */
#include "screens/gear_management/GearMergeAnalysis.h"

#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {
namespace {

// An item whose definition does not resolve is treated as a weapon, and so joins the weapons' food
// count.
ItemSlot SlotOf(const IGearItem& item) {
    const auto definition = item.Definition.GetOrDefault();
    return definition ? definition->Slot : ItemSlot::Weapon;
}

}  // namespace

Ref<GearMergeAnalysis> GearMergeAnalysis::CreateAnalysis(Ref<IGearManagementApi> gearManagementApi,
                                                         const IGearMergeSettingsDefinition& settings,
                                                         std::vector<Ref<IGearItem>> gearItems) {
    const auto analysis = Make<GearMergeAnalysis>();
    analysis->gearManagementApi = std::move(gearManagementApi);
    analysis->gearItems = std::move(gearItems);
    for (const auto& recipe : settings.MergeRecipes) {
        // If two recipes share a tier, emplace keeps the first.
        if (recipe) analysis->cachedRecipes.emplace(recipe->Tier, recipe);
    }
    for (const auto& item : analysis->gearItems) {
        if (!item) continue;
        if (!analysis->gearManagementApi->IsEquipped(*item)) ++analysis->foodTiers[{item->Tier, SlotOf(*item)}];
        ++analysis->foodItems[{item->Tier, item->Definition.DefinitionId}];
    }
    for (const auto& [key, count] : analysis->foodItems) {
        const auto recipe = analysis->RecipeFor(key.first);
        // One item is kept and RequiredAmount are used up, hence the + 1: with an amount of 2,
        // three equal items make a merge.
        if (key.first <= ItemTier::Rare && recipe && count >= recipe->RequiredAmount + 1) {
            analysis->isMassMergeAvailable = true;
        }
    }
    return analysis;
}

Ref<GearMergeRecipe> GearMergeAnalysis::RecipeFor(ItemTier tier) const {
    const auto found = cachedRecipes.find(tier);
    return found == cachedRecipes.end() ? nullptr : found->second;
}

bool GearMergeAnalysis::CanBeMerged(const IGearItem& item) const {
    const auto recipe = RecipeFor(item.Tier);
    if (!recipe) return false;
    // Where food and kept item share a tier, the item counts among the food it is counted with.
    const int32_t self = recipe->Tier == recipe->FoodTier ? 1 : 0;
    const auto count = [](const auto& counts, const auto& key) {
        const auto found = counts.find(key);
        return found == counts.end() ? 0 : found->second;
    };
    // These counts include worn items, so the item itself is among them whether worn or not. With
    // a RequiredAmount of 2, three copies are needed if the food is of the item's own tier, and
    // two if it is of another.
    if (recipe->OnlySame) {
        return count(foodItems, std::pair{recipe->FoodTier, item.Definition.DefinitionId}) >=
               recipe->RequiredAmount + self;
    }
    const int32_t food = count(foodTiers, std::pair{recipe->FoodTier, SlotOf(item)});
    // A worn item is not among the counted food.
    if (gearManagementApi->IsEquipped(item)) return food >= recipe->RequiredAmount;
    return food >= recipe->RequiredAmount + self;
}

std::vector<Ref<MergeOrder>> GearMergeAnalysis::GenerateMergeList() const {
    // Keyed by id, so that an upgraded item can replace its former self and be found by the pass
    // of a later tier.
    OrderedMap<int64_t, Ref<IGearItem>> working;
    for (const auto& item : gearItems) {
        if (item) working[item->Id] = item;
    }
    std::vector<Ref<MergeOrder>> orders;
    for (const ItemTier tier : {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare}) {
        const auto recipe = RecipeFor(tier);
        // A negative amount must not reach the grouping loop: -1 would make its step zero, and it
        // would not end.
        if (!recipe || recipe->RequiredAmount < 0) continue;
        const int32_t required = recipe->RequiredAmount;
        std::map<int64_t, int32_t> counts;
        for (const auto& [id, item] : working) {
            if (item->Tier == tier) ++counts[item->Definition.DefinitionId];
        }
        // Groups of one definition, in the order of their first items.
        OrderedMap<int64_t, std::vector<Ref<IGearItem>>> groups;
        for (const auto& [id, item] : working) {
            if (item->Tier == tier && counts[item->Definition.DefinitionId] >= required + 1) {
                groups[item->Definition.DefinitionId].push_back(item);
            }
        }
        const ItemTier next = GearCalculator::Next(tier);
        for (auto& [definition, group] : groups) {
            // Brings worn items to the front of the group, since the first item of each run is the
            // one that survives.
            std::stable_partition(group.begin(), group.end(),
                                  [this](const Ref<IGearItem>& item) { return gearManagementApi->IsEquipped(*item); });
            // Each run is one kept item and its food. With 7 items and 2 required, item 0 takes 1
            // and 2, item 3 takes 4 and 5, and item 6 is left over.
            for (size_t index = 0; index + required < group.size(); index += required + 1) {
                const auto& kept = group[index];
                const auto order = Make<MergeOrder>();
                order->GearId = kept->Id;
                for (size_t food = index + 1; food <= index + required; ++food)
                    order->FoodIds.push_back(group[food]->Id);
                orders.push_back(order);
                // The upgrade is a new object because the original is shared with the list the
                // analysis was given, which must keep its real tier.
                const auto upgraded = Make<GearItem>();
                upgraded->Id = kept->Id;
                upgraded->Definition = kept->Definition;
                upgraded->UserId = kept->UserId;
                upgraded->Tier = next;
                // Food stays in the working map at its old tier, which the later passes do not
                // look at.
                working[kept->Id] = upgraded;
            }
        }
    }
    return orders;
}

}  // namespace Tarnwick
