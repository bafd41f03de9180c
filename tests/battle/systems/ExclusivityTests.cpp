/*
 * Checks when an exclusivity condition withdraws an ability or a tree from a hero, given what the
 * hero already holds. The fixture fills one progression state, and the tests put conditions with
 * different ids and flags to the check functions, which return true while the offer is still
 * allowed. No test changes the progression, so the answers turn on the conditions alone.
 */
#include <gtest/gtest.h>

#include "battle/abilities/AbilityOffers.h"
#include "battle/model/stats/AbilityTree.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"

namespace Tarnwick {
namespace {

using namespace ExclusivityExtension;

/// A hero who has taken the abilities 1 and 2 of tree 10.
class Exclusivity : public ::testing::Test {
protected:
    Exclusivity() {
        AbilityTreeDefinition definition;
        definition.Id = 10;
        progression.appliedAbilities.Add(Make<AbilityTree>(definition, EntityElement::Neutral, true), {1, 2});
    }

    static Ref<AbilityDefinitionExclusivity> OnAbilities(std::vector<int64_t> ids, bool disjunctive) {
        auto condition = Make<AbilityDefinitionExclusivity>();
        condition->Disjunctive = disjunctive;
        for (const int64_t id : ids) condition->LeaveOnAbility.emplace_back(id);
        return condition;
    }

    ProgressionStateComponent progression;
};

// Disjunctive refuses as soon as one listed ability is held; otherwise the whole list must be
// held. With 1 and 2 held, {1, 3} is refused in the first mode and allowed in the second. An empty
// list holds no match, so the disjunctive form allows it, but it lacks nothing either, so the
// other form refuses.
TEST_F(Exclusivity, AbilitiesWithdrawOnAnyOneOrOnlyOnAll) {
    struct Case {
        std::vector<int64_t> ids;
        bool disjunctive;
        bool allowed;
    };
    const Case cases[] = {
        {{1, 3}, true, false},
        {{3, 4}, true, true},
        {{1, 3}, false, true},
        {{1, 2}, false, false},
        {{}, true, true},
        {{}, false, false},
        // The low 32 bits of an id decide.
        {{(int64_t{1} << 32) + 1}, true, false},
    };
    for (const Case& c : cases) {
        const auto condition = OnAbilities(c.ids, c.disjunctive);
        EXPECT_EQ(CheckAbilityExclusivity(progression, *condition), c.allowed)
            << c.ids.size() << " ids, disjunctive " << c.disjunctive;
        EXPECT_EQ(CheckExclusivity(condition, progression), c.allowed);
    }
}

TEST_F(Exclusivity, TreesWithdrawByTheirWholeId) {
    auto condition = Make<AbilityTreeDefinitionExclusivity>();
    condition->Disjunctive = true;
    condition->LeaveOnAbility.emplace_back(int64_t{10});
    EXPECT_FALSE(CheckAbilityTreeExclusivity(progression, *condition));
    // 2^32 + 10 has the same low 32 bits as the held tree 10, so allowing it shows that trees,
    // unlike abilities, are compared by the full 64 bits.
    condition->LeaveOnAbility.front() = Selection<IAbilityTreeDefinition>((int64_t{1} << 32) + 10);
    EXPECT_TRUE(CheckAbilityTreeExclusivity(progression, *condition));
}

TEST_F(Exclusivity, AMultipleConditionWeighsItsMembers) {
    auto multiple = Make<MultipleExclusivity>();
    multiple->Exclusivities = {OnAbilities({1}, true), OnAbilities({3}, true)};
    multiple->Disjunctive = false;
    EXPECT_TRUE(CheckMultipleExclusivity(progression, *multiple)) << "one member still allows it";
    // One refusing member out of two is enough only with this flag set.
    multiple->Disjunctive = true;
    EXPECT_FALSE(CheckMultipleExclusivity(progression, *multiple)) << "one member refuses";
    EXPECT_TRUE(CheckExclusivity(nullptr, progression)) << "no condition";
}

}  // namespace
}  // namespace Tarnwick
