// The inventory's orders and the merging screen's analysis, on items of definitions made here.
#include <gtest/gtest.h>

#include "game_logic/gear/client/GearManagementApi.h"
#include "screens/gear_management/GearMergeAnalysis.h"
#include "screens/gear_management/GearSort.h"
#include "support/gear/BlankGearManagementApi.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

// Unscoped, so that the names pass as the int64_t ids that Define and Item take. The values also
// count in the sorting, where the definition breaks ties.
enum Definition : int64_t { Blade = 1, Axe = 2, Boots = 3, Crown = 4, Hood = 5 };

// Holds what an analysis is made from: the items in cache order, the worn ids in gear and the
// recipes in settings. Tests change these and then call Analyse.
class GearInventory : public testing::Test {
protected:
    GearInventory() {
        Define(Blade, ItemSlot::Weapon);
        Define(Axe, ItemSlot::Weapon);
        Define(Boots, ItemSlot::Boots);
        Define(Crown, ItemSlot::Headgear)->Relic = true;
        Define(Hood, ItemSlot::Headgear);
        settings = tables.Add<GearMergeSettingsDefinition>(1);
        // By default an item of these three tiers needs two more of its own definition and tier;
        // Epic and above have no recipe.
        for (const ItemTier tier : {ItemTier::Common, ItemTier::Uncommon, ItemTier::Rare}) Recipe(tier, tier, 2, true);
    }

    Ref<GearDefinition> Define(int64_t id, ItemSlot slot) {
        const auto definition = tables.Add<GearDefinition>(id, "Gear" + std::to_string(id));
        definition->Slot = slot;
        return definition;
    }
    // Sets the one recipe of a tier, in place of any earlier one, so a test can change a rule
    // halfway through.
    Ref<GearMergeRecipe> Recipe(ItemTier tier, ItemTier food, int32_t required, bool onlySame) {
        const auto recipe = Make<GearMergeRecipe>();
        recipe->Tier = tier;
        recipe->FoodTier = food;
        recipe->RequiredAmount = required;
        recipe->OnlySame = onlySame;
        // Without this the tier's old recipe would stay in the list beside the new one.
        std::erase_if(settings->MergeRecipes, [tier](const auto& other) { return other->Tier == tier; });
        settings->MergeRecipes.push_back(recipe);
        return recipe;
    }
    Ref<IGearItem> Item(int64_t definition, ItemTier tier) {
        const auto item = Make<GearItem>();
        // Ids count from 1 in the order of creation, which is why the expected lists can name
        // items by plain numbers.
        item->Id = ++lastId;
        item->Definition = definition;
        item->Tier = tier;
        items.push_back(item);
        return item;
    }
    // Builds a new analysis at each call, so that items, worn ids and recipes changed since the
    // last one count.
    Ref<GearMergeAnalysis> Analyse() const { return GearMergeAnalysis::CreateAnalysis(gear, *settings, items); }
    static std::vector<int64_t> Ids(const std::vector<Ref<IGearItem>>& sorted) {
        std::vector<int64_t> ids;
        for (const auto& item : sorted) ids.push_back(item->Id);
        return ids;
    }
    // Writes each order as the kept item followed by its food: item 5 eating 1 and 2 gives "(5 1
    // 2)".
    static std::string Orders(const std::vector<Ref<MergeOrder>>& orders) {
        std::string text;
        for (const auto& order : orders) {
            text += "(" + std::to_string(order->GearId);
            for (const auto food : order->FoodIds) text += " " + std::to_string(food);
            text += ")";
        }
        return text;
    }

    TestTables tables;
    Ref<GearMergeSettingsDefinition> settings;
    Ref<BlankGearManagementApi> gear = Make<BlankGearManagementApi>();
    std::vector<Ref<IGearItem>> items;
    int64_t lastId = 0;
};

TEST_F(GearInventory, EachOrderSortsByItsKeysAndKeepsTheCacheOrderOfEqualItems) {
    const auto epicAxe = Item(Axe, ItemTier::Epic);                // 1
    const auto legendaryBoots = Item(Boots, ItemTier::Legendary);  // 2
    const auto epicBoots = Item(Boots, ItemTier::Epic);            // 3
    const auto commonBlade = Item(Blade, ItemTier::Common);        // 4
    const auto epicCrown = Item(Crown, ItemTier::Epic);            // 5
    const auto epicHood = Item(Hood, ItemTier::Epic);              // 6
    const auto secondEpicAxe = Item(Axe, ItemTier::Epic);          // 7

    // Legendary 2 leads and common 4 ends. Between them the epics go by slot: the weapons 1 and 7,
    // the headgear 5 and 6, then the boots 3.
    EXPECT_EQ(Ids(GearSort::ApplySorting(items, GearSorting::ByRarity, nullptr)),
              (std::vector<int64_t>{2, 1, 7, 5, 6, 3, 4}))
        << "Tier, then slot, then definition; the two axes stay in their order";
    // Among the weapons the epic axes 1 and 7 come before the common blade 4, although Blade has
    // the lower definition id: tier decides first.
    EXPECT_EQ(Ids(GearSort::ApplySorting(items, GearSorting::BySlot, nullptr)),
              (std::vector<int64_t>{1, 7, 4, 5, 6, 2, 3}))
        << "Slot, then tier, then definition";
    // The crown 5 is the only relic, so it passes the epic axes that stand before it by slot.
    EXPECT_EQ(Ids(GearSort::ApplySorting(items, GearSorting::ByMerge, nullptr)),
              (std::vector<int64_t>{2, 5, 1, 7, 6, 3, 4}))
        << "Without an analysis: tier, relics first, slot, definition";
    EXPECT_EQ(Ids(items), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7})) << "The input stays as it was";
    // A value outside the known orders must throw instead of returning some order of its own.
    EXPECT_THROW(GearSort::ApplySorting(items, static_cast<GearSorting>(7), nullptr), ArgumentOutOfRangeException);
}

TEST_F(GearInventory, ByMergeBringsWhatCanMergeFirstWhateverItsTier) {
    Item(Boots, ItemTier::Legendary);                           // 1: no recipe for its tier
    for (int i = 0; i < 3; ++i) Item(Blade, ItemTier::Common);  // 2 to 4
    Item(Axe, ItemTier::Common);                                // 5: alone of its kind
    const auto analysis = Analyse();
    EXPECT_TRUE(analysis->IsMassMergeAvailable());
    // Blades 2 to 4 each have two others to eat. Boots 1 and axe 5 cannot merge, and between those
    // two the higher tier leads.
    EXPECT_EQ(Ids(GearSort::ApplySorting(items, GearSorting::ByMerge, analysis.Get())),
              (std::vector<int64_t>{2, 3, 4, 1, 5}));
}

TEST_F(GearInventory, AnItemCanMergeWithEnoughFoodOfItsRecipe) {
    // Food of the item's own tier, any definition of its slot.
    Recipe(ItemTier::Common, ItemTier::Common, 2, false);
    const auto worn = Item(Blade, ItemTier::Common);
    const auto other = Item(Axe, ItemTier::Common);
    // Has the right tier but the wrong slot, so it must not count as food for a weapon.
    Item(Boots, ItemTier::Common);
    gear->worn = {worn->Id};
    EXPECT_FALSE(Analyse()->CanBeMerged(*worn)) << "One unworn weapon, and the worn one needs two";
    Item(Axe, ItemTier::Common);
    EXPECT_TRUE(Analyse()->CanBeMerged(*worn)) << "A worn item needs RequiredAmount unworn items of its tier and slot";
    // Only axes 2 and 4 are unworn weapons. Axe 2 cannot eat itself, which leaves it one food of
    // the two it needs.
    EXPECT_FALSE(Analyse()->CanBeMerged(*other)) << "An unworn one is among those two and needs one more";
    // Blade 5 is the third unworn weapon, so axe 2 now finds two others, 4 and 5.
    Item(Blade, ItemTier::Common);
    EXPECT_TRUE(Analyse()->CanBeMerged(*other));
    // Only the same definition, and a tier without any recipe.
    Recipe(ItemTier::Common, ItemTier::Common, 2, true);
    EXPECT_FALSE(Analyse()->CanBeMerged(*worn)) << "Only one other blade";
    Item(Blade, ItemTier::Common);
    EXPECT_TRUE(Analyse()->CanBeMerged(*worn)) << "Blades of every tier count, the worn one too";
    // Epic has no recipe in this test, so the number of blades does not matter.
    EXPECT_FALSE(Analyse()->CanBeMerged(*Item(Blade, ItemTier::Epic)));
    EXPECT_TRUE(Analyse()->IsMassMergeAvailable()) << "Three blades of one tier make one merge";
}

TEST_F(GearInventory, MergeAllFeedsWhatEarlierOrdersUpgradedIntoLaterTiers) {
    // Nine blades, the first worn, and two axes: the worked example of the plan.
    for (int i = 0; i < 9; ++i) Item(Blade, ItemTier::Common);
    Item(Axe, ItemTier::Common);
    Item(Axe, ItemTier::Common);
    gear->worn = {1};
    const auto analysis = Analyse();
    // The nine common blades make three merges, which leave 1, 4 and 7 Uncommon, and these make
    // the fourth. Axes 10 and 11 are one short of a merge.
    EXPECT_EQ(Orders(analysis->GenerateMergeList()), "(1 2 3)(4 5 6)(7 8 9)(1 4 7)");
    EXPECT_EQ(Orders(analysis->GenerateMergeList()), "(1 2 3)(4 5 6)(7 8 9)(1 4 7)") << "Planning changes nothing";

    // A worn item that comes late in the cache is still the kept one, never food.
    items.clear();
    // Ids must start at 1 again, or the worn id and the expected orders below would name other
    // items.
    lastId = 0;
    for (int i = 0; i < 5; ++i) Item(Blade, ItemTier::Common);
    gear->worn = {5};
    // The worn blade 5 is kept and eats 1 and 2; blades 3 and 4 are too few for another merge.
    EXPECT_EQ(Orders(Analyse()->GenerateMergeList()), "(5 1 2)") << "Five items: one merge, two left over";

    // Epic items are never planned; a recipe of no food upgrades each item alone.
    items.clear();
    lastId = 0;
    gear->worn.clear();
    for (int i = 0; i < 3; ++i) Item(Blade, ItemTier::Epic);
    // With this recipe three epic blades would be enough, so an empty plan shows that the tier
    // itself is left out.
    Recipe(ItemTier::Epic, ItemTier::Epic, 2, true);
    EXPECT_FALSE(Analyse()->IsMassMergeAvailable());
    EXPECT_TRUE(Analyse()->GenerateMergeList().empty());
    Item(Axe, ItemTier::Rare);
    // Needs no food, so axe 4 gets an order with its own id alone. The upgrade makes it Epic,
    // where planning ends.
    Recipe(ItemTier::Rare, ItemTier::Rare, 0, true);
    EXPECT_EQ(Orders(Analyse()->GenerateMergeList()), "(4)");
}

TEST_F(GearInventory, AnEmptyInventoryHasNothingToMerge) {
    EXPECT_FALSE(Analyse()->IsMassMergeAvailable());
    EXPECT_TRUE(Analyse()->GenerateMergeList().empty());
}

}  // namespace
}  // namespace Tarnwick
