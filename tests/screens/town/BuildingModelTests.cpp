/*
 * Checks the prices and the level that a building model derives from its definition, its entity
 * and a scaling formula. The fixture puts one formula in the tables under id 5, and each test
 * builds a model that either points at it or, with id 0, has none. Prices are flattened to pairs
 * of id and amount, so that whole lists can be compared, order included.
 */
#include <gtest/gtest.h>

#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/rewards/shared/Scaling.h"
#include "screens/town/BuildingModel.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Gems = 2;

class BuildingModelTest : public testing::Test {
protected:
    BuildingModelTest() {
        const auto formula = Make<ScalingFormulaAddition>();
        // The addition goes onto each currency alike: at level 2 it is 250, which makes 500 gold
        // 750 and 7 gems 257.
        formula->LevelThresholds = {0, 1, 2};
        formula->Addition = {0, 100, 250};
        tables.Add<ScalableDefinition>(5, "Growing")->ScalingFormula = formula;
    }

    Ref<BuildingModel> Model(int64_t scalable, int32_t level) {
        const auto definition = Make<BuildingDefinition>();
        definition->Id = 9;
        definition->Price = {MakeTransaction(Gold, 500), MakeTransaction(Gems, 7)};
        definition->PriceScalableDefinition = Selection<IScalableDefinition>(scalable);
        const auto entity = Make<BuildingEntity>();
        entity->LevelState = level;
        const auto model = Make<BuildingModel>();
        model->Definition = definition;
        model->Entity = entity;
        return model;
    }

    // Copies the numbers out, since the entries are held by reference and comparing those would
    // not compare amounts.
    static std::vector<std::pair<int64_t, int32_t>> Amounts(const Transactions& price) {
        std::vector<std::pair<int64_t, int32_t>> amounts;
        for (const auto& entry : price) amounts.emplace_back(entry->DefinitionId(), entry->Amount);
        return amounts;
    }

    TestTables tables;
};

using Pairs = std::vector<std::pair<int64_t, int32_t>>;

TEST_F(BuildingModelTest, ThePriceGrowsByTheFormulaAndTheLevelFollowsTheRecord) {
    const auto model = Model(5, 0);
    EXPECT_EQ(Amounts(model->GetCurrentBuildPrice()), (Pairs{{Gold, 500}, {Gems, 7}}));
    // The entity is swapped after a price was read, so a level or price kept from the first one
    // would fail here.
    model->Entity = Make<BuildingEntity>();
    model->Entity->LevelState = 2;
    EXPECT_EQ(model->Level(), 2);
    EXPECT_EQ(Amounts(model->GetCurrentBuildPrice()), (Pairs{{Gold, 750}, {Gems, 257}}));
    EXPECT_EQ(Amounts(model->BuildPriceOnLevel(1)), (Pairs{{Gold, 600}, {Gems, 107}}));
}

// The server charges a building without a formula its base price at every level, and so the town shows it.
TEST_F(BuildingModelTest, WithoutAFormulaEveryLevelCostsTheBasePrice) {
    const auto model = Model(0, 3);
    EXPECT_EQ(Amounts(model->GetCurrentBuildPrice()), (Pairs{{Gold, 500}, {Gems, 7}}));
    // Three levels at the base price: 3 * 500 gold and 3 * 7 gems.
    EXPECT_EQ(Amounts(model->CummulativeBuildPrice(3)), (Pairs{{Gold, 1500}, {Gems, 21}}));
    // The list is the caller's: a price changed after it was read leaves the definition's as it was.
    model->GetCurrentBuildPrice().at(0)->Amount = 1;
    EXPECT_EQ(Amounts(model->GetCurrentBuildPrice()), (Pairs{{Gold, 500}, {Gems, 7}}));
}

TEST_F(BuildingModelTest, TheCumulativePriceAddsEveryLevelUpBelowTheLevel) {
    const auto model = Model(5, 0);
    // Nothing is summed at level 0, yet both currencies stay in the list with an amount of 0. A
    // negative level gives the same.
    EXPECT_EQ(Amounts(model->CummulativeBuildPrice(0)), (Pairs{{Gold, 0}, {Gems, 0}}));
    EXPECT_EQ(Amounts(model->CummulativeBuildPrice(3)), (Pairs{{Gold, 500 + 600 + 750}, {Gems, 7 + 107 + 257}}));
    EXPECT_EQ(Amounts(model->CummulativeBuildPrice(-2)), (Pairs{{Gold, 0}, {Gems, 0}}));
}

}  // namespace
}  // namespace Tarnwick
