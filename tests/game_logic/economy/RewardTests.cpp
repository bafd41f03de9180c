/*
 * Rolls reward tables and checks what the player is given. A test fills table 1 with rows, rolls
 * it and, where the payout matters, hands the result to the distributor. It then reads the
 * player's state, the returned reward, and an inventory object that records what it receives. Pity
 * and scaling are checked on the client too, because its figures must agree with the server's.
 * Rows have to be in place before the roll that is to see them.
 */
#include "game_logic/economy/EconomyTest.h"
#include "game_logic/energy/server/IEnergyManagementService.h"
#include "game_logic/gear/server/IGearCreator.h"
#include "game_logic/rewards/client/PityApi.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "game_logic/rewards/server/IRewardDistributor.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "game_logic/runes/server/IRuneCreator.h"
#include "game_logic/skins/server/ISkinHandler.h"

namespace Tarnwick {

namespace {

/// Stands in for the features that keep gear, runes, skins and energy.
struct Inventories final : IGearCreator, IRuneCreator, ISkinHandler, IEnergyManagementService {
    Ref<GearItem> CreateFromTemplate(const ActionContext&, int64_t) override { return nullptr; }
    // The requested tier is ignored. The item takes its definition's tier, so that definition must
    // already be in the tables when the row is granted.
    Ref<GearItem> CreateFromDefinition(const ActionContext&, int64_t id, std::optional<ItemTier>, bool) override {
        const auto item = Make<GearItem>();
        item->Definition = id;
        item->Tier = item->Definition.Get()->Tier;
        return item;
    }
    std::vector<Ref<GearItem>> CreateFromDefinition(const ActionContext&, const std::vector<int64_t>&,
                                                    std::optional<ItemTier>) override {
        return {};
    }
    std::vector<Ref<GearItem>> CreateFromDefinition(const ActionContext&,
                                                    const std::vector<std::pair<int64_t, ItemTier>>&) override {
        return {};
    }
    // Two runes for one roll of a template: amounts 5 and 3 on one id end as a single entry of 8 x
    // 2 = 16 in the grant test.
    std::optional<RuneReward> TryCreateFromTemplate(int64_t id) override { return RuneReward{id, ItemTier::Rare, 2}; }
    void AddRuneRewards(const ActionContext&, const std::vector<RuneReward>& runes) override { Runes = runes; }
    void AddSkins(const ActionContext&, const std::vector<int64_t>& ids) override { Skins = ids; }
    void AddEnergyInternal(const ActionContext&, int32_t amount, const TransactionCauseAnalyticData&) override {
        Energy += amount;
    }
    bool RemoveEnergyInternal(const ActionContext&, int32_t amount, const TransactionCauseAnalyticData&) override {
        Energy -= amount;
        return true;
    }

    std::vector<RuneReward> Runes;
    std::vector<int64_t> Skins;
    int32_t Energy = 0;
};

// Puts one Inventories object behind four server interfaces, so deliveries can be read from one
// place. The members declared last are still initialised before the constructor body, which needs
// inventories.
class Rewards : public EconomyTest {
protected:
    Rewards() {
        registry.Provide<IGearCreator>(inventories);
        registry.Provide<IRuneCreator>(inventories);
        registry.Provide<ISkinHandler>(inventories);
        registry.Provide<IEnergyManagementService>(inventories);
    }

    Ref<RewardTable> Roll(int64_t id = 1) { return registry.Get<IRewardGenerator>().GenerateReward(id); }
    Ref<Reward> Grant() { return registry.Get<IRewardDistributor>().Distribute(context, Roll()); }

    static std::vector<int32_t> Amounts(const Ref<RewardTable>& rolled) {
        std::vector<int32_t> amounts;
        for (const auto& row : rolled->Rewards) amounts.push_back(row->Amount);
        return amounts;
    }

    const Ref<Inventories> inventories = Make<Inventories>();
    const Ref<RewardTableDefinition> table = tables.Add<RewardTableDefinition>(1);
};

TEST_F(Rewards, CumulativeTablePicksOneRowByWeightWithinItsRange) {
    table->IsCumulative = true;
    // The last two arguments are amount and weight. Weights 1, 0 and 3 give shares of 1/4, 0 and
    // 3/4, and the last row splits its share evenly between 3 and 4. In 4000 rolls that is 1000,
    // 0, 1500 and 1500.
    AddRow(*table, RewardType::Xp, 0, 1, 1);
    AddRow(*table, RewardType::Xp, 0, 2, 0);
    AddRow(*table, RewardType::Xp, 0, 3, 3)->Max = 4;

    int counts[5] = {};
    for (int roll = 0; roll < 4000; ++roll) {
        const auto amounts = Amounts(Roll());
        ASSERT_EQ(amounts.size(), 1u);
        ++counts[amounts[0]];
    }
    EXPECT_NEAR(counts[1], 1000, 120);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[3], 1500, 120);
    EXPECT_NEAR(counts[4], 1500, 120);
}

TEST_F(Rewards, NestedTablesRepeatButNeverEnterThemselves) {
    // Table 1 rolls table 2 twice and then once more, hence three sevens. The row leading back to
    // table 1 adds only a log entry, which ends the recursion, and the 9 has weight 0.
    const auto inner = tables.Add<RewardTableDefinition>(2);
    AddRow(*inner, RewardType::Xp, 0, 7);
    AddRow(*inner, RewardType::NestedTable, 1, 1);
    AddRow(*table, RewardType::NestedTable, 2, 2);
    AddRow(*table, RewardType::Xp, 0, 9, 0);
    AddRow(*table, RewardType::NestedTable, 2, 1);

    EXPECT_EQ(Amounts(Roll()), (std::vector{7, 7, 7}));
    EXPECT_TRUE(log.Contains("Cyclical reference detected"));
    EXPECT_TRUE(Roll(99)->Rewards.empty());
}

TEST_F(Rewards, MergeStacksEverythingButGearAndRunes) {
    AddRow(*table, RewardType::Currency, Gold, 100)->ScalableDefinition = 4;
    AddRow(*table, RewardType::GearTemplate, 3, 1);
    const auto merged = RewardTableOperations::Merge(*Roll(), *Roll());
    EXPECT_EQ(Amounts(merged), (std::vector{200, 1, 1}));
    // The summed row drops the scaling definition that both of its sources had.
    EXPECT_TRUE(merged->Rewards[0]->ScalableDefinition.IsEmpty());
}

TEST_F(Rewards, EveryKindOfRowIsSummedAndGranted) {
    for (const int32_t amount : {5, 3}) {
        for (const auto type : {RewardType::Currency, RewardType::Xp, RewardType::Energy, RewardType::RuneTemplate}) {
            AddRow(*table, type, Gold, amount);
        }
    }
    // CreateFromTemplate returns null, so this row fails with a log entry and must not stop the
    // others.
    AddRow(*table, RewardType::GearTemplate, 404, 1);
    AddRow(*table, RewardType::Skin, 6, 2);
    AddRow(*table, RewardType::AdFreeUnlock, 0, 1);
    // With Reference.Type set, this row is not paid as experience: CurrentXp ends at 5 + 3 = 8,
    // not 58.
    AddRow(*table, RewardType::Xp, 0, 50)->Reference.Type = "xp";

    const auto reward = Grant();
    EXPECT_EQ(reward->Currencies.size(), 1u);
    EXPECT_EQ(Balance(Gold), 8);
    EXPECT_EQ(player->CurrentXp, 8);
    EXPECT_EQ(inventories->Energy, 8);
    EXPECT_EQ(inventories->Runes, (std::vector<RuneReward>{{Gold, ItemTier::Rare, 16}}));
    EXPECT_EQ(inventories->Skins, (std::vector<int64_t>{6, 6}));
    EXPECT_EQ(player->AccountFlags, AccountFlags::PermaSkipAds);
    EXPECT_TRUE(reward->ResetAccountCache);
    EXPECT_TRUE(log.Contains("Failed to generate new gear item"));

    // Add has to copy what it takes in. If the first call shared the currency object, the second
    // would also raise the amount inside reward from 8 to 16.
    const auto total = Make<Reward>();
    total->Add(reward).Add(reward);
    EXPECT_EQ(total->Currencies.at(0)->Amount, 16);
    EXPECT_EQ(reward->Currencies.at(0)->Amount, 8);
}

TEST_F(Rewards, PityForcesEveryThirdPullAndTheClientFollows) {
    tables.Add<GearDefinition>(1);
    tables.Add<GearDefinition>(2)->Tier = ItemTier::Epic;
    const auto guarantee = Make<GearItemGuaranteedReward>();
    guarantee->Definition = 2;
    const auto pity = tables.Add<PityDefinition>(5);
    // With a target of 3, the third and sixth of seven pulls become gear 2. The count restarts
    // after each of them, so the seventh pull leaves it at 1.
    pity->TargetPulls = 3;
    pity->GuaranteedReward = guarantee;
    AddRow(*table, RewardType::GearItem, 1, 7)->PityDefinition = 5;

    const auto api = MakePityApi();
    api->Load().Result();
    api->Load().Result();
    EXPECT_EQ(Table<PityEntity>().GetAll().size(), 1u);

    const auto request = Make<GetDistributedRewardRequest>();
    request->rewardTables = {0, 1};
    std::vector<int64_t> pulled;
    const auto result = Send(PlayerProfileServiceConstants::GET_DISTRIBUTED_REWARD, request);
    for (const auto& item : result->reward->GearItems) pulled.push_back(item->Definition);
    EXPECT_EQ(pulled, (std::vector<int64_t>{1, 1, 2, 1, 1, 2, 1}));
    // Read without another Load, so the client's count must have followed the pulls of the
    // request.
    EXPECT_EQ(api->GetEntityByDefinition(5)->CurrentPulls, 1);
}

TEST_F(Rewards, TemplateGuaranteeWantsItsTiersAndRelicsOnlyWhenCertain) {
    const auto recipe = tables.Add<GearTemplateDefinition>(1);
    recipe->TierChances = {{ItemTier::Epic, 1}};
    GearTemplateGuaranteedReward guarantee;
    guarantee.Definition = 1;
    // A relic chance of 0.9999995 counts as certain and 0.999 does not, so the comparison with 1
    // has a tolerance. Rare fails because the recipe lists Epic alone.
    for (const auto [chance, relic] : {std::pair{0.9999995f, true}, {0.999f, false}}) {
        recipe->RelicChance = chance;
        EXPECT_TRUE(guarantee.Compare(ItemTier::Epic, relic));
        EXPECT_FALSE(guarantee.Compare(ItemTier::Epic, !relic));
        EXPECT_FALSE(guarantee.Compare(ItemTier::Rare, relic));
    }
}

TEST_F(Rewards, ServerPaysWhatTheClientShowsForEachFormula) {
    const auto addition = Make<ScalingFormulaAddition>();
    addition->LevelThresholds = {2, 5, 10};
    addition->Addition = {10, 20};
    const auto multiplier = Make<ScalingFormulaMultiplier>();
    multiplier->LevelThresholds = {2, 10};
    multiplier->Multiplyer = {1.5f, 0.9987f};
    const auto stepped = Make<ScalingFormulaAdditionAndMultiplier>();
    stepped->Multiplier = 2;
    stepped->AdditionLevels = {{3, 5}, {6, 9}};
    const auto repeating = Make<ScalingFormulaAdditionAndMultiplier>(*stepped);
    repeating->IsRepeating = true;

    const auto scalable = tables.Add<ScalableDefinition>(1);
    const auto row = AddRow(*table, RewardType::Currency, Gold, 3);
    row->ScalableDefinition = 1;
    EXPECT_ANY_THROW(Grant());

    // Traced from the base amount 3: addition gives 3 + 10 at chapter 4 and 3 + 20 at 50. The
    // multiplier turns 4.5 into 4 but 2.9961 into 3, so it neither truncates nor rounds a half up.
    // Stepped adds before it doubles: (3 + 5) x 2 = 16, (3 + 9) x 2 = 24. Repeating gives (3 + 15)
    // x 2 = 36, the step of 5 counted three times.
    const std::tuple<Ref<IScalingFormula>, int32_t, int32_t> cases[] = {
        {addition, 1, 3},    {addition, 4, 13}, {addition, 50, 23}, {multiplier, 1, 3}, {multiplier, 2, 4},
        {multiplier, 10, 3}, {stepped, 2, 6},   {stepped, 4, 16},   {stepped, 99, 24},  {repeating, 5, 36},
    };
    for (const auto& [formula, chapter, expected] : cases) {
        scalable->ScalingFormula = formula;
        player->ChapterUnlocked = chapter;
        // The chapter was changed on the server's player, so the client must reload the profile
        // before it can compute the same amount.
        profileApi->Load().Result();
        EXPECT_EQ(Grant()->Currencies.at(0)->Amount, expected) << chapter;
        EXPECT_EQ(ScalableSystemClient::ScaleReward(row, "Test"), std::pair(expected, expected)) << chapter;
    }
}

}  // namespace

}  // namespace Tarnwick
