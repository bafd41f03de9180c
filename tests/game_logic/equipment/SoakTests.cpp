/*
 * Runs ten thousand random requests against the gear, rune, skin and artifact servers and checks
 * after each one that the books still balance. The fixture builds a small set of definitions, and
 * the test makes one client API per feature, then lets a fixed random seed choose between rewards,
 * ordinary requests and senseless ones. Most answers are ignored, since a refusal is as acceptable
 * as a success; what counts is the state afterwards. At the end the long-lived gear, rune and
 * artifact clients are compared with newly loaded ones.
 */
#include <set>

#include "game_logic/artifacts/Module.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/equipment/EquipmentTest.h"
#include "game_logic/gear/Module.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/Module.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "game_logic/skins/Module.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/skins/server/ISkinHandler.h"
#include "runtime/Random.h"

namespace Tarnwick {

namespace {

// A currency of its own, so that artifact costs do not mix with the gold and scrolls spent on
// gear.
constexpr int64_t Shard = 11;

// Holds any requirement, so rune slots are never locked and equip requests get as far as the other
// checks.
struct Lenient final : IRequirementCheckerClient {
    bool Evaluate(const Ref<IRequirement>&) override { return true; }
};

/// Every equipment feature at once, under a long run of valid, repeated and absurd requests, with no cheats.
class EquipmentSoak : public EquipmentTest {
protected:
    // The order follows the feature: types, then server handlers, then `Start`, then the
    // definitions. The client APIs are not made here but at the start of the test.
    EquipmentSoak() {
        RegisterGearTypes();
        RegisterRunesTypes();
        RegisterSkinsTypes();
        RegisterArtifactsTypes();
        RegisterGearServer(registry);
        RegisterRunesServer(registry);
        RegisterSkinsServer(registry);
        RegisterArtifactsServer(registry);
        // Rewards in this soak go through the server's creators instead, and the cheat request
        // sent in one of the actions must be refused.
        registry.CheatsEnabled = false;
        Start();
        CommonLocator::Register<IRequirementCheckerClient>(Make<Lenient>());
        settings->BaseSkin = 1;

        for (int64_t id = 1; id <= 6; ++id) {
            const auto gear = tables.Add<GearDefinition>(id);
            // Six items over three slots: 3 and 6 share slot 0, 1 and 4 slot 1, 2 and 5 slot 2.
            // Each slot thus has two definitions to compete for it, and item 6 is the only token.
            gear->Slot = static_cast<ItemSlot>(id % 3);
            gear->Token = id == 6;
        }
        for (const ItemSlot slot : EnumValues<ItemSlot>()) {
            // Slots count from 0, so one is added to keep row ids from starting at 0.
            const auto scaling = tables.Add<GearStatScalingDefinition>(static_cast<int64_t>(slot) + 1);
            scaling->Slot = slot;
            scaling->SoftCurrency = Gold;
            scaling->MaterialCurrency = Scroll;
            scaling->UpgradeCosts.push_back(Make<UpgradeCost>());
            scaling->UpgradeCosts.back()->FromLevel = 1;
            scaling->UpgradeCosts.back()->CostModifier = 3;
            for (const ItemTier tier : EnumValues<ItemTier>()) {
                scaling->Scaling[tier] = Make<AttributeScaling>();
                scaling->Scaling[tier]->BaseStat = 10;
                scaling->Scaling[tier]->Modifier = 0.1F;
                // The cap rises by one with each tier value, so the tier value 2 stops at level
                // 12. A low cap lets upgrades run into it during the soak.
                scaling->Scaling[tier]->LevelCap = 10 + static_cast<int32_t>(tier);
            }
        }
        const auto merging = tables.Add<GearMergeSettingsDefinition>(1);
        for (const ItemTier tier : EnumValues<ItemTier>()) {
            const auto recipe = merging->MergeRecipes.emplace_back(Make<GearMergeRecipe>());
            recipe->Tier = recipe->FoodTier = tier;
            // One piece of food of the item's own tier is enough, so random picks often make a
            // valid merge.
            recipe->RequiredAmount = 1;
        }
        // Only these two tiers can be recycled; for the others there is no recipe.
        for (const ItemTier tier : {ItemTier::Epic1, ItemTier::Legendary2}) {
            const auto recycle = merging->RecycleRecipes.emplace_back(Make<GearRecycleRecipe>());
            recycle->Tier = tier;
            for (const ItemSlot slot : EnumValues<ItemSlot>()) {
                const auto refund = recycle->TokenRefunds.emplace_back(Make<GearRecycleRecipe::TokenRefund>());
                refund->Slot = slot;
                refund->Amount = 2;
                // Id of the gear marked as a token in the first loop.
                refund->Token = 6;
            }
        }

        for (const int64_t family : {1, 2}) tables.Add<MinionFamilyDefinition>(family);
        // Runes 1 and 2 share family 1 and rune 3 is in family 2, so random equips meet both free
        // and duplicate families.
        for (const int64_t id : {1, 2, 3}) tables.Add<RuneDefinition>(id)->MinionFamily = id == 3 ? 2 : 1;
        const auto runeSettings = tables.Add<RuneSettingsDefinition>(1);
        for (const auto [tier, next] :
             {std::pair{ItemTier::Common, ItemTier::Uncommon}, {ItemTier::Uncommon, ItemTier::Rare}}) {
            const auto recipe = runeSettings->MergeRecipes.emplace_back(Make<RuneMergeRecipe>());
            recipe->Tier = tier;
            recipe->NewTier = next;
            // One rune besides the one being raised, so two Commons make an Uncommon and stacks
            // empty often.
            recipe->RequiredAmount = 1;
        }
        for (int32_t slot = 0; slot < RuneManagementServiceConstants::SLOT_COUNT; ++slot)
            runeSettings->SlotRequirements.push_back(Make<IRequirement>());

        tables.Add<CurrencyDefinition>(Shard);
        const auto artifact = tables.Add<ArtifactDefinition>(1);
        artifact->Rarity = ItemTier::Rare;
        artifact->ShardCurrency = Shard;
        const auto artifactSettings = tables.Add<ArtifactSettingsDefinition>(1);
        // The lists below have four entries, one for each star count from 0 to 3.
        artifactSettings->MaxStars = 3;
        const auto rare = artifactSettings->Rarities.emplace_back(Make<ArtifactSettingsDefinition::RaritySettings>());
        rare->Rarity = ItemTier::Rare;
        rare->AttackBonuses = rare->HealthBonuses = {1, 2, 3, 4};
        rare->ShardCosts = {3, 4, 5, 6};
    }

    /// What a reward would bring; the client hears of it as from the reward's answer.
    void Reward(Random& random) {
        // The upper bound of `Next` is exclusive, so this gives 1 to 6, the gear ids that exist.
        const int64_t definition = random.Next(1, 7);
        const auto item = registry.Get<IGearCreator>().CreateFromDefinition(
            context, definition, static_cast<ItemTier>(random.Next(0, 6)), true);
        // The creators are called directly, so no answer reaches the clients. Gear is put into its
        // cache by hand here, while runes and skins are loaded again at the end.
        gear->AddRewardGearToCache({item});
        // Elements of a braced list are evaluated from left to right, so the two draws keep their
        // order and a seed replays the same way.
        registry.Get<IRuneCreator>().AddRuneRewards(context,
                                                    {{random.Next(1, 4), ItemTier::Common, random.Next(1, 4)}});
        registry.Get<ISkinHandler>().AddSkins(context, {random.Next(1, 5)});
        Give(Gold, random.Next(0, 40));
        Give(Scroll, random.Next(0, 5));
        Give(Shard, random.Next(0, 3));
        runes->Load().Result();
        skins->Load().Result();
    }

    // Checks the server's rows, and the wallet against them. A failed ASSERT leaves only this
    // method, so the caller has to ask for a fatal failure itself.
    void ExpectSound() {
        for (const int64_t currency : {Gold, Scroll, Shard}) {
            ASSERT_GE(Balance(currency), 0) << currency;
            ASSERT_EQ(wallet->GetCurrencyByDefinitionId(currency)->Amount, Balance(currency)) << currency;
        }
        std::set<std::pair<int64_t, ItemTier>> stacks;
        for (const auto& stack : Table<Rune>().AllOfUser(session->UserId)) {
            ASSERT_GE(stack->Amount, 0);
            // `emplace` reports false when the same definition and tier turns up a second time.
            ASSERT_TRUE(stacks.emplace(stack->Definition.DefinitionId, stack->Tier).second) << "One stack for each";
        }
        const auto worn = Table<EquippedGear>().FirstOfUser(session->UserId);
        for (const auto& [slot, id] : worn->EquippedGearIds) {
            // Merging and recycling can remove items; an id left behind in a slot would find no
            // row here.
            const auto item = Table<GearItem>().Get(id);
            ASSERT_TRUE(item && item->UserId == session->UserId) << "A worn item exists";
        }
    }

    // Null until the test body makes them, so `Reward` may only be called after that.
    Ref<IGearManagementApi> gear;
    Ref<IRuneManagementApi> runes;
    Ref<ISkinWardrobeApi> skins;
    Ref<IArtifactManagementApi> artifacts;
};

// Returns null for an empty list and then draws no number, so callers must check the result before
// they use it.
template <class T>
Ref<T> Pick(const std::vector<Ref<T>>& items, Random& random) {
    return items.empty() ? nullptr : items[random.Next(static_cast<int32_t>(items.size()))];
}

TEST_F(EquipmentSoak, TenThousandMixedRequestsKeepEveryBalanceRecordAndCacheSound) {
    gear = MakeGearManagementApi();
    runes = MakeRuneManagementApi();
    skins = MakeSkinWardrobeApi();
    artifacts = MakeArtifactManagementApi();
    ASSERT_FALSE(gear->Load().Result()->HasError());
    ASSERT_FALSE(runes->Load().Result()->HasError());
    skins->Load().Result();
    ASSERT_FALSE(artifacts->Load().Result()->HasError());

    // The fixed seed makes each run the same, so the step and action in a failure's trace can be
    // reached again.
    Random random(20261228);
    // Mixes harmless small numbers with zero, negatives, an unlikely id and both ends of int32,
    // where adding or multiplying without care would overflow.
    const int32_t absurd[] = {0, -1, 1, 2, 5, INT32_MAX, INT32_MIN, 999};
    auto any = [&] { return absurd[random.Next(static_cast<int32_t>(std::size(absurd)))]; };
    for (int step = 0; step < 10000; ++step) {
        SCOPED_TRACE(step);
        // Taken anew at each step, because earlier steps may have removed or changed items. `item`
        // and `other` can be the same piece, so merging an item with itself is among the requests.
        const auto items = gear->GetAllGear();
        const auto item = Pick(items, random);
        const auto other = Pick(items, random);
        // Gives 0 to 13; the last one lands in `default`.
        const int32_t action = random.Next(14);
        SCOPED_TRACE(action);
        switch (action) {
            case 0: Reward(random); break;
            case 1:
                // One time in four a token is tried instead. `?:` without a middle part yields its
                // left side unless that is null, so with no tokens it falls back to the item.
                if (item) gear->EquipGear(random.Next(4) ? item : Pick(gear->GetAllTokens(), random) ?: item).Result();
                break;
            case 2:
                if (item) gear->UnequipGear(item).Result();
                break;
            case 3:
                // Two times in three a count from 0 to 3, otherwise one of the absurd values.
                if (item) gear->UpgradeGear(item, random.Next(3) ? random.Next(0, 4) : any()).Result();
                break;
            case 4:
                // One time in three the same food is listed twice, which must not be paid out
                // twice.
                if (item && other)
                    gear->MergeGear(item, random.Next(3) ? std::vector{other} : std::vector{other, other}, 0, 0)
                        .Result();
                break;
            case 5: {
                std::vector<Ref<MergeOrder>> orders;
                // With no gear at all the loop is skipped and an empty order list is sent.
                // Otherwise one to three orders may name the same item again, as target or as
                // food.
                for (int32_t count = random.Next(1, 4); count > 0 && item; --count) {
                    const auto order = orders.emplace_back(Make<MergeOrder>());
                    order->GearId = Pick(items, random)->Id;
                    order->FoodIds = {Pick(items, random)->Id};
                    // One order in five gets an extra food id that may belong to nothing.
                    if (random.Next(5) == 0) order->FoodIds.push_back(any());
                }
                gear->MassMergeGear(orders).Result();
                break;
            }
            case 6:
                if (item) gear->RecycleGear(item, random.Next(2) == 0).Result();
                break;
            case 7: {
                const auto stack = Pick(runes->GetAllRunes(), random);
                if (stack) runes->EquipRune(stack, random.Next(4)).Result();
                break;
            }
            // -1 to 4, so one step beyond the slots at either end.
            case 8: runes->UnequipRune(random.Next(-1, 5)).Result(); break;
            case 9: {
                const auto stack = Pick(runes->GetAllRunes(), random);
                // Leaves the switch and not the loop, so the checks below still run for this step.
                if (!stack) break;
                const int32_t amount = random.Next(3) ? 1 : any();
                std::set<int64_t> ids = {stack->Id};
                const auto next = runes->FindRune(stack->Definition, runes->GetCalculator()->GetNextTier(stack->Tier));
                // The stack that would grow is named only two times in three, as a merge also has
                // to work when the request leaves it out.
                if (next && random.Next(3)) ids.insert(next->Id);
                runes->MergeRunes({{stack->Definition, stack->Tier, amount}}, ids).Result();
                break;
            }
            // Rewards bring skins 1 to 4, so 0 and 5 are never owned.
            case 10: skins->EquipSkin(random.Next(0, 6)).Result(); break;
            case 11: {
                const auto all = artifacts->GetArtifacts();
                if (!all.empty()) artifacts->UpgradeArtifact(all[0]).Result();
                break;
            }
            case 12: {
                // Behind the APIs' backs, what a server without cheats must refuse.
                const auto request = Make<UpgradeGearRequest>();
                // A real item where there is one, so that an absurd count gets past the lookup and
                // reaches the cost and level checks.
                request->GearItemId = item ? item->Id : any();
                request->UpgradeCount = any();
                Send(GearManagementServiceConstants::UPGRADE_GEAR, request);
                ASSERT_TRUE(Send(GearManagementServiceConstants::CHEAT_ADD_ALL_GEAR)->HasError());
                // What the request paid for is news to the client's wallet and cache, as from another device.
                wallet->Load().Result();
                gear->Load().Result();
                break;
            }
            default: {
                const auto request = Make<MergeRunesRequest>();
                // Small values can form a valid merge by chance, so the client's runes are loaded
                // again whatever the answer was.
                request->RunesToUpgrade = {{any(), ItemTier::Common, any()}};
                request->ChangedRuneIds = {any(), any()};
                Send(RuneManagementServiceConstants::MERGE_RUNES, request);
                runes->Load().Result();
                break;
            }
        }
        ExpectSound();
        // Stops at the first broken step, as later ones would only repeat the failure and bury its
        // trace.
        if (HasFatalFailure()) return;
    }

    // What the clients hold is what a fresh load of the server gives.
    const auto fresh = MakeGearManagementApi();
    ASSERT_FALSE(fresh->Load().Result()->HasError());
    // Compares as sets, so the order of the caches does not matter. The tier is part of the key,
    // so an item whose tier is out of date shows as well.
    const auto ids = [](const std::vector<Ref<IGearItem>>& items) {
        std::set<std::pair<int64_t, ItemTier>> keyed;
        for (const auto& item : items) keyed.emplace(item->Id, item->Tier);
        return keyed;
    };
    EXPECT_EQ(ids(gear->GetAllGear()), ids(fresh->GetAllGear()));
    EXPECT_EQ(ids(gear->GetAllTokens()), ids(fresh->GetAllTokens()));
    EXPECT_EQ(ids(gear->GetEquippedGear()), ids(fresh->GetEquippedGear()));
    EXPECT_EQ(gear->AttackBonus(), fresh->AttackBonus());
    EXPECT_EQ(gear->HealthBonus(), fresh->HealthBonus());
    const auto freshRunes = MakeRuneManagementApi();
    ASSERT_FALSE(freshRunes->Load().Result()->HasError());
    // Equal counts, and then each fresh stack found in the old cache with the same amount,
    // together mean that both hold the same stacks.
    EXPECT_EQ(runes->GetAllRunes().size(), freshRunes->GetAllRunes().size());
    for (const auto& stack : freshRunes->GetAllRunes()) EXPECT_EQ(runes->GetRune(stack->Id)->Amount, stack->Amount);
    const auto freshArtifacts = MakeArtifactManagementApi();
    ASSERT_FALSE(freshArtifacts->Load().Result()->HasError());
    EXPECT_EQ(artifacts->StatBonuses(), freshArtifacts->StatBonuses());
}

}  // namespace
}  // namespace Tarnwick
