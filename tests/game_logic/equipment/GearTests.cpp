/*
 * Tests gear from the price formulas up to the client API working against a server. The calculator
 * tests are pure arithmetic. The others share a fixture that defines a small world of items,
 * slots, prices and recipes, then loads the client once so that the player's slot levels and worn
 * gear exist. A typical test creates items on both sides, acts through the API, and compares the
 * reply with the server's tables, balances and statistics. Definitions must be complete before
 * that first load, and a direct change to a table needs a new one.
 */
#include <limits>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/equipment/EquipmentTest.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/server/GearCreator.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/gear/shared/GearCalculator.h"

namespace Tarnwick {

namespace {

using namespace GearManagementServiceConstants;

enum Definition : int64_t { Sword = 1, Axe = 2, Hood = 3, Gloves = 4, SwordToken = 10, OldSword = 20, OldHat = 21 };
// These ids match the five statistic definitions that the fixture adds, and the merge settings
// point to them.
enum Counter : int64_t { Obtained = 1, RarityReached = 2, LevelReached = 3, Merged = 4, LevelUps = 5 };

// Each pair is the level at which a band starts and the price that each further level adds within
// it.
std::vector<Ref<UpgradeCost>> Bands(std::initializer_list<std::pair<int32_t, int32_t>> bands) {
    std::vector<Ref<UpgradeCost>> costs;
    for (const auto& [from, modifier] : bands) {
        costs.push_back(Make<UpgradeCost>());
        costs.back()->FromLevel = from;
        costs.back()->CostModifier = modifier;
    }
    return costs;
}

class GearFeature : public EquipmentTest {
protected:
    // The order matters: types and the server are registered before Start, and the API is made and
    // loaded last, when the items, scalings and recipes it may need are in place.
    GearFeature() {
        RegisterGearTypes();
        RegisterGearServer(registry);
        Start();
        for (const int64_t id : {1, 2, 3, 4, 5}) tables.Add<StatisticDefinition>(id);

        AddGear(Sword, ItemSlot::Weapon);
        AddGear(Axe, ItemSlot::Weapon);
        AddGear(Hood, ItemSlot::Headgear);
        AddGear(Gloves, ItemSlot::Gloves);
        AddGear(SwordToken, ItemSlot::Weapon)->Token = true;
        // Two withdrawn items, one with a replacement and one without, so that both outcomes of
        // the next load can be tested.
        const auto old = AddGear(OldSword, ItemSlot::Weapon);
        old->IsRemoved = true;
        old->Replacement = Sword;
        AddGear(OldHat, ItemSlot::Headgear)->IsRemoved = true;
        const auto attack = Make<AttackBonus>();
        attack->BonusPercents = 10;
        // Sword has its bonus already at Common, so a plain sword shows an attack multiplier of
        // 0.1. Hood needs Epic for its own.
        tables.Content->Find<GearDefinition>(Sword)->Bonuses.push_back({ItemTier::Common, attack});
        const auto health = Make<HealthBonus>();
        health->BonusPercents = 20;
        tables.Content->Find<GearDefinition>(Hood)->Bonuses.push_back({ItemTier::Epic, health});

        for (const ItemSlot slot : EnumValues<ItemSlot>()) {
            const auto scaling = tables.Add<GearStatScalingDefinition>(static_cast<int64_t>(slot) + 1);
            scaling->Slot = slot;
            scaling->SoftCurrency = Gold;
            scaling->MaterialCurrency = Scroll;
            scaling->UpgradeCosts = Bands({{1, 10}, {10, 20}});
            // With a single band of 1 the material price of a step is the current level minus one:
            // 4, 5 and 6 from level 5 to 8.
            scaling->MaterialCosts = Bands({{1, 1}});
            for (const ItemTier tier : EnumValues<ItemTier>()) {
                // The same numbers serve every slot and tier, so expected totals depend on the
                // slot level alone: 100 + 0.1 x 100 x (level - 1), up to level 20.
                const auto attribute = Make<AttributeScaling>();
                attribute->BaseStat = 100;
                attribute->RelicStat = 150;
                attribute->Modifier = 0.1F;
                attribute->LevelCap = 20;
                scaling->Scaling[tier] = attribute;
            }
        }
        merging->GetGearStatisticDefinition = Obtained;
        merging->ReachGearRarityStatisticDefinition = RarityReached;
        merging->ReachGearLevelStatisticDefinition = LevelReached;
        merging->MergeGearStatisticDefinition = Merged;
        merging->LevelUpStatisticDefinition = LevelUps;
        for (const ItemTier tier : EnumValues<ItemTier>()) {
            // The last tier gets no recipe. Next would wrap it round to Common, so a merge would
            // lower it.
            if (tier == ItemTier::Perfect3) break;
            const auto recipe = merging->MergeRecipes.emplace_back(Make<GearMergeRecipe>());
            recipe->Tier = tier;
            recipe->FoodTier = tier;
            // Common needs two items of food of the same kind. The higher tiers need one and take
            // other kinds, which lets the mass merge test feed axes to a sword.
            recipe->RequiredAmount = tier == ItemTier::Common ? 2 : 1;
            recipe->OnlySame = tier == ItemTier::Common;
        }
        const auto recycle = merging->RecycleRecipes.emplace_back(Make<GearRecycleRecipe>());
        recycle->Tier = ItemTier::Legendary2;
        const auto refund = recycle->TokenRefunds.emplace_back(Make<GearRecycleRecipe::TokenRefund>());
        refund->Slot = ItemSlot::Weapon;
        refund->Amount = 3;
        refund->Token = SwordToken;

        api = MakeGearManagementApi();
        EXPECT_FALSE(api->Load().Result()->HasError());
    }

    Ref<GearDefinition> AddGear(int64_t id, ItemSlot slot) {
        const auto definition = tables.Add<GearDefinition>(id);
        definition->Slot = slot;
        return definition;
    }

    // Makes the item on the server and puts it into the client's cache as a reward would, so both
    // sides know it without a reload.
    Ref<GearItem> Create(int64_t definition, ItemTier tier = ItemTier::Common) {
        const auto item = registry.Get<IGearCreator>().CreateFromDefinition(context, definition, tier, true);
        api->AddRewardGearToCache({item});
        return item;
    }

    size_t Stored() { return Table<GearItem>().AllOfUser(session->UserId).size(); }
    int64_t SlotLevel(ItemSlot slot) { return Table<GearSlots>().FirstOfUser(session->UserId)->SlotLevels.GetOr(slot); }
    // Writes straight into the server's table, so the client must load again or its totals would
    // still use the old level.
    void SetSlotLevel(ItemSlot slot, int64_t level) {
        Table<GearSlots>().FirstOfUser(session->UserId)->SlotLevels[slot] = level;
        api->Load().Result();
    }

    const Ref<GearMergeSettingsDefinition> merging = tables.Add<GearMergeSettingsDefinition>(1);
    Ref<IGearManagementApi> api;
};

TEST(GearCalculator, PricesLevelsByBandsAndSumsThemUnderAnAmount) {
    const auto bands = Bands({{1, 10}, {10, 20}});
    std::vector<int32_t> steps;
    for (int32_t level = 1; level <= 10; ++level) steps.push_back(GearCalculator::GetUpgradeCost(level, bands));
    // The entry for a level is the price of leaving it. The first band adds 10 for each level
    // after 1 and ends at 80 for level 9. The second counts from level 10 and adds nothing there
    // yet, so 80 appears twice. Level 15 costs 80 + 5 x 20 = 180.
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 80}));
    EXPECT_EQ(GearCalculator::GetUpgradeCost(15, bands), 180);
    EXPECT_EQ(GearCalculator::GetUpgradeCost(9, {}), 0);
    // The target level itself is not paid for: from 1 to 11 the prices of levels 1 to 10 are
    // summed, 360 + 80 = 440 in ten steps.
    EXPECT_EQ(GearCalculator::GetSumOfUpgradeCosts(1, 11, bands), (std::pair<int64_t, int32_t>{440, 10}));
    // The limit may be reached exactly: 0 + 10 + 20 + 30 + 40 = 100 pays for five steps, the free
    // first one included.
    EXPECT_EQ(GearCalculator::GetSumOfUpgradeCosts(1, 11, bands, 100), (std::pair<int64_t, int32_t>{100, 5}));
    EXPECT_EQ(GearCalculator::GetSumOfUpgradeCosts(8, 8, bands, 0), (std::pair<int64_t, int32_t>{0, 0}));
    // A band beyond 32 bits is summed without wrapping to a price that would pay the player.
    const auto steep = Bands({{1, std::numeric_limits<int32_t>::max()}});
    // Levels 1 to 3 cost nothing, once the maximum and twice the maximum, three times the 32-bit
    // limit together.
    EXPECT_GT(GearCalculator::GetSumOfUpgradeCosts(1, 4, steep).first, std::numeric_limits<int32_t>::max());
}

TEST(GearCalculator, TablesOfTiers) {
    // The upper bound of a tier belongs to it: 0.05 is still Perfect, and the smallest step above
    // it is Legendary.
    const struct {
        double roll;
        ItemTier tier;
    } cheats[] = {{0.05, ItemTier::Perfect},
                  {0.0500001, ItemTier::Legendary},
                  {0.7, ItemTier::Uncommon},
                  {0.71, ItemTier::Common}};
    for (const auto& [roll, tier] : cheats) EXPECT_EQ(GearCalculator::GetCheatRarity(roll), tier) << roll;

    // Tiering down goes to the base of the tier in one go, not to the step below. Perfect1 is
    // refused even though it is above its base.
    EXPECT_EQ(GearCalculator::TierDown(ItemTier::Legendary3), ItemTier::Legendary);
    EXPECT_EQ(GearCalculator::TierDown(ItemTier::Epic2), ItemTier::Epic);
    EXPECT_FALSE(GearCalculator::CanTierDown(ItemTier::Legendary));
    EXPECT_FALSE(GearCalculator::CanTierDown(ItemTier::Perfect1));
    EXPECT_EQ(GearCalculator::Next(ItemTier::Legendary3), ItemTier::Perfect);
    // Next and Previous wrap round at the ends instead of failing, so callers have to stop at
    // Perfect3 or Common themselves.
    EXPECT_EQ(GearCalculator::Next(ItemTier::Perfect3), ItemTier::Common);
    EXPECT_EQ(GearCalculator::Previous(ItemTier::Common), ItemTier::Perfect3);
    EXPECT_EQ(ItemStatTypeExtension::ToItemStatType(ItemSlot::Necklace), ItemStatType::Attack);
    EXPECT_EQ(ItemStatTypeExtension::ToItemStatType(ItemSlot::Headgear), ItemStatType::Health);
    // Six is one past the last slot. The stat lookup throws for a value outside the enum, while
    // IsAttackGear answers false.
    EXPECT_THROW(ItemStatTypeExtension::ToItemStatType(static_cast<ItemSlot>(6)), ArgumentOutOfRangeException);
    EXPECT_FALSE(ItemSlotExtension::IsAttackGear(static_cast<ItemSlot>(-1)));

    // The least likely tier takes the lowest rolls; equal weights keep their order.
    const std::vector<TierChance> chances = {{ItemTier::Epic, 5}, {ItemTier::Rare, 5}, {ItemTier::Common, 90}};
    EXPECT_EQ(GearCreator::GetRandomRarity(0.0, chances), ItemTier::Epic);
    // The weights add up to 100, so Epic covers rolls up to 0.05 and Rare the next stretch up to
    // 0.10, where 0.07 falls.
    EXPECT_EQ(GearCreator::GetRandomRarity(0.07, chances), ItemTier::Rare);
    EXPECT_EQ(GearCreator::GetRandomRarity(0.5, chances), ItemTier::Common);
    // With no weight at all no roll can hit an entry, and the last one is returned.
    EXPECT_EQ(GearCreator::GetRandomRarity(0.5, {{ItemTier::Epic, 0}, {ItemTier::Rare, 0}}), ItemTier::Rare);
}

TEST_F(GearFeature, ANewPlayerHasSixSlotsAtLevelOneAndNothingWorn) {
    EXPECT_TRUE(api->GetAllGear().empty());
    EXPECT_TRUE(api->GetEquippedGear().empty());
    const auto slots = Send(GET_SLOT_LEVELS);
    EXPECT_FALSE(slots->Fresh) << "The first load made them";
    ASSERT_EQ(slots->Slots.size(), 6u);
    for (const auto& [slot, level] : slots->Slots) EXPECT_EQ(level, 1);
    // The row exists although nothing is worn, so later changes have something to update.
    EXPECT_TRUE(Table<EquippedGear>().FirstOfUser(session->UserId));
}

TEST_F(GearFeature, WearingReplacesTheItemOfTheSlotAndTheTotalsFollow) {
    const auto sword = Create(Sword);
    const auto axe = Create(Axe);
    const auto token = Create(SwordToken, ItemTier::Epic);
    // Set before anything is worn, so that the totals below are computed for level 5.
    SetSlotLevel(ItemSlot::Weapon, 5);

    ASSERT_FALSE(api->EquipGear(sword).Result()->HasError());
    EXPECT_EQ(api->AttackBonus(), 140) << "100 + 0.1 x 100 x 4";
    EXPECT_FLOAT_EQ(api->AttackMultiplier(), 0.1F);
    EXPECT_EQ(api->EquipGear(sword).Result()->Error, "The gear is already equipped");
    EXPECT_EQ(api->EquipGear(token).Result()->Error, "Can't equip a gear token");
    ASSERT_FALSE(api->EquipGear(axe).Result()->HasError());
    EXPECT_FALSE(api->IsEquipped(*sword));
    EXPECT_FLOAT_EQ(api->AttackMultiplier(), 0) << "The axe unlocks nothing";

    // Unwearing the sword, which is not worn, empties its slot all the same.
    ASSERT_FALSE(api->UnequipGear(sword).Result()->HasError());
    EXPECT_TRUE(api->GetEquippedGear().empty());
    EXPECT_EQ(api->AttackBonus(), 0);

    // Added to the table directly, because Create would give the item to this player.
    const auto stranger = Make<GearItem>();
    stranger->Definition = Sword;
    stranger->UserId = 99;
    Table<GearItem>().Add(stranger);
    EXPECT_TRUE(api->EquipGear(stranger).Result()->HasError()) << "Another player's item is not found";
    EXPECT_TRUE(Table<EquippedGear>().FirstOfUser(session->UserId)->EquippedGearIds.empty());
}

TEST_F(GearFeature, AnUpgradeRaisesTheSlotForItsPriceAndRefusesWhatCannotBePaidOrCount) {
    const auto sword = Create(Sword);
    const auto axe = Create(Axe);
    ASSERT_FALSE(api->EquipGear(axe).Result()->HasError());
    SetSlotLevel(ItemSlot::Weapon, 5);
    Give(Gold, 1000);
    Give(Scroll, 20);

    // The sword is not worn, but the axe in its slot grows with it.
    const auto upgraded = api->UpgradeGear(sword, 3).Result();
    ASSERT_FALSE(upgraded->HasError()) << upgraded->Error;
    EXPECT_EQ(SlotLevel(ItemSlot::Weapon), 8);
    // The steps leave levels 5, 6 and 7, whose prices are 40, 50 and 60. The target level 8 is not
    // charged.
    EXPECT_EQ(Balance(Gold), 1000 - (40 + 50 + 60));
    EXPECT_EQ(Balance(Scroll), 20 - (4 + 5 + 6));
    // The client deducts the price from its own wallet, so the two sides agree without a reload.
    EXPECT_EQ(wallet->GetCurrencyByDefinitionId(Gold)->Amount, Balance(Gold));
    EXPECT_EQ(api->AttackBonus(), 170);
    EXPECT_EQ(Statistic(LevelReached), 8);
    // Three levels in one call count as one level-up, whereas LevelReached holds the level itself.
    EXPECT_EQ(Statistic(LevelUps), 1);

    // From level 8, a count of 13 would reach 21, and the largest integer would overflow if it
    // were simply added to the level. A count of 2 is within the cap but needs 7 + 8 = 15 scrolls,
    // and 5 are left. A refusal must change neither level, balance nor statistic.
    const struct {
        int32_t count;
        std::string error;
    } refused[] = {{-1, "Failed to perform max gear upgrade"},
                   {13, "Failed to perform max gear upgrade"},  // Beyond the cap of 20.
                   {std::numeric_limits<int32_t>::max(), "Failed to perform max gear upgrade"},
                   {2, "UI/Toasts/Currency/NotEnough"}};
    for (const auto& [count, error] : refused) {
        EXPECT_EQ(api->UpgradeGear(sword, count).Result()->Error, error) << count;
        EXPECT_EQ(SlotLevel(ItemSlot::Weapon), 8) << count;
        EXPECT_EQ(Statistic(LevelUps), 1) << count;
    }
    EXPECT_EQ(Balance(Scroll), 5);
    // An upgrade by zero succeeds, costs nothing and still counts as a level-up.
    EXPECT_FALSE(api->UpgradeGear(sword, 0).Result()->HasError()) << "Nothing to pay for no step";
    EXPECT_EQ(Statistic(LevelUps), 2);
}

TEST_F(GearFeature, AMergeRefusesFoodThatItHasNotGotWhollyAndFreely) {
    const auto kept = Create(Sword);
    const auto first = Create(Sword);
    const auto second = Create(Sword);
    const auto worn = Create(Sword);
    ASSERT_FALSE(api->EquipGear(worn).Result()->HasError());
    // Counted after all four swords exist, so that any item lost to a refused merge would show.
    const size_t before = Stored();

    const struct {
        std::vector<Ref<GearItem>> food;
        std::string_view what;
    } refused[] = {{{first}, "too little"},
                   {{first, first}, "one item twice"},
                   {{kept, first}, "the kept item itself"},
                   {{first, worn}, "a worn item"}};
    for (const auto& [food, what] : refused) {
        EXPECT_EQ(api->MergeGear(kept, {food.begin(), food.end()}, 0, 0).Result()->Error, "Merge not possible") << what;
        EXPECT_EQ(Stored(), before) << what;
        EXPECT_EQ(kept->Tier, ItemTier::Common) << what;
    }
    const auto merged = api->MergeGear(kept, {first, second}, 0, 0).Result();
    ASSERT_FALSE(merged->HasError()) << merged->Error;
    EXPECT_EQ(merged->UpgradedGear->Tier, ItemTier::Uncommon);
    // The two swords used as food leave the table, and the kept one stays under its own id.
    EXPECT_EQ(Stored(), before - 2);
    EXPECT_FALSE(api->GetGear(first->Id));
    EXPECT_EQ(Statistic(Merged), 1);
    EXPECT_EQ(Statistic(RarityReached), 2);
}

TEST_F(GearFeature, AMassMergeAppliesItsOrdersInTurnOrNoneOfThem) {
    const auto kept = Create(Sword, ItemTier::Rare);
    const auto food1 = Create(Axe, ItemTier::Rare);
    const auto food2 = Create(Axe, ItemTier::Epic);
    const auto other = Create(Axe, ItemTier::Rare);
    // An order carries ids rather than items, so the server looks up each item itself.
    const auto order = [](const Ref<GearItem>& keep, std::vector<int64_t> food) {
        const auto entry = Make<MergeOrder>();
        entry->GearId = keep->Id;
        entry->FoodIds = std::move(food);
        return entry;
    };

    // The second order fails, so the first must not stay applied either: not now, nor after the next save.
    const auto failed = api->MassMergeGear({order(kept, {food1->Id}), order(kept, {other->Id})}).Result();
    EXPECT_EQ(failed->Error, "Merge not possible for merge order item 1");
    EXPECT_EQ(Table<GearItem>().Get(kept->Id)->Tier, ItemTier::Rare);
    EXPECT_TRUE(Table<GearItem>().Get(food1->Id));
    // An empty request makes the server finish one more call, which would save a change left over
    // from the failed merge.
    EXPECT_EQ(Send(MASS_MERGE_GEAR, Make<MassMergeGearRequest>())->UpgradedGear.size(), 0u);
    EXPECT_EQ(Table<GearItem>().Get(kept->Id)->Tier, ItemTier::Rare);

    EXPECT_EQ(api->MassMergeGear({order(other, {food1->Id}), order(kept, {food1->Id})}).Result()->Error,
              "Merge not possible for merge order item 1")
        << "Food already eaten";

    // The second order works only on the result of the first: Rare with Rare food becomes Epic,
    // and Epic with Epic food becomes Epic1. The reply lists the item once, in its final state.
    const auto merged = api->MassMergeGear({order(kept, {food1->Id}), order(kept, {food2->Id})}).Result();
    ASSERT_FALSE(merged->HasError()) << merged->Error;
    ASSERT_EQ(merged->UpgradedGear.size(), 1u);
    EXPECT_EQ(merged->UpgradedGear[0]->Tier, ItemTier::Epic1);
    EXPECT_EQ(Statistic(Merged), 1) << "Items, not orders";
    EXPECT_FALSE(api->GetGear(food2->Id));

    ASSERT_FALSE(api->EquipGear(other).Result()->HasError());
    EXPECT_EQ(api->MassMergeGear({order(kept, {other->Id})}).Result()->Error,
              "Can't consume equipped item during mass merge");
    // Sent directly, past the client's own check above, to show that the server refuses on its
    // own.
    EXPECT_EQ(Send(MASS_MERGE_GEAR,
                   [&] {
                       const auto request = Make<MassMergeGearRequest>();
                       request->MergeList = {order(kept, {other->Id})};
                       return request;
                   }())
                  ->Error,
              "Merge not possible for merge order item 0")
        << "The server refuses worn food from any client";
}

TEST_F(GearFeature, RecyclingTiersDownForTokensOfTheSlot) {
    const auto sword = Create(Sword, ItemTier::Legendary2);
    ASSERT_FALSE(api->EquipGear(sword).Result()->HasError());
    const auto result = api->RecycleGear(sword, true).Result();
    ASSERT_FALSE(result->HasError()) << result->Error;
    // Legendary2 falls to plain Legendary, and the recipe for that tier and slot pays three
    // tokens. The sword keeps its id, so it is still worn.
    EXPECT_EQ(result->RecycledGearItem->Tier, ItemTier::Legendary);
    ASSERT_EQ(result->RefundedTokens.size(), 3u);
    EXPECT_EQ(result->RefundedTokens[1]->Id, result->RefundedTokens[0]->Id + 1);
    EXPECT_EQ(api->GetAllTokens().size(), 3u);
    EXPECT_TRUE(api->IsEquipped(*sword));

    EXPECT_EQ(api->RecycleGear(sword, true).Result()->Error, "Selected item already at lowest rarity.");
    EXPECT_EQ(api->RecycleGear(result->RefundedTokens[0], false).Result()->Error, "Can't recycle a gear token");
    EXPECT_FALSE(api->RecycleGear(sword, false).Result()->HasError());
    // The sword and its three tokens: the last recycling succeeds without removing or adding an
    // item.
    EXPECT_EQ(Stored(), 4u);
}

TEST_F(GearFeature, WithdrawnGearIsReplacedOrTakenAwayAtTheNextLoad) {
    const auto old = Create(OldSword, ItemTier::Epic);
    const auto hat = Create(OldHat);
    // Withdrawn items can still be worn here, because they are sorted out at a load and not when
    // equipped.
    ASSERT_FALSE(api->EquipGear(old).Result()->HasError());
    ASSERT_FALSE(api->EquipGear(hat).Result()->HasError());

    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto gear = api->GetAllGear();
    ASSERT_EQ(gear.size(), 1u);
    // The replacement keeps the old tier, Epic. The hat names no replacement and is gone, leaving
    // one item.
    EXPECT_EQ(gear[0]->Definition.DefinitionId, Sword);
    EXPECT_EQ(gear[0]->Tier, ItemTier::Epic);
    EXPECT_TRUE(api->GetEquippedGear().empty()) << "The replacement is not worn";
}

TEST_F(GearFeature, CheatsAnswerOnlyWhereTheServerAllowsThem) {
    // The request of 1000 levels is cut to the cap of 20 in all six slots, without any payment.
    api->CheatUpgradeAllGear(1000).Result();
    EXPECT_EQ(SlotLevel(ItemSlot::Boots), 20) << "The largest cap";
    EXPECT_EQ(Statistic(LevelUps), 6 * 20);
    const auto sword = Create(Sword);
    ASSERT_FALSE(api->EquipGear(sword).Result()->HasError());
    // At level 20 the sword gives 100 + 0.1 x 100 x 19 = 290.
    EXPECT_EQ(api->AttackBonus(), 290) << "The totals follow the cheat";

    api->CheatAddGear({Sword, SwordToken, 77}, ItemTier::Rare).Result();
    EXPECT_EQ(Stored(), 2u) << "Neither the token nor an unknown id";

    // The switch is read at each request, so turning it off after the start is enough. Both
    // requests then fail and the two stored items stay as they were.
    registry.CheatsEnabled = false;
    EXPECT_TRUE(Send(CHEAT_ADD_ALL_GEAR)->HasError());
    EXPECT_TRUE(Send(CHEAT_UPGRADE_ALL_GEAR, Make<CheatUpgradeGearRequest>())->HasError());
    EXPECT_EQ(Stored(), 2u);
}

}  // namespace
}  // namespace Tarnwick
