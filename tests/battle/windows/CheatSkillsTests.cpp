#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/CheatSkillsWindow.h"
#include "battle/windows/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"

namespace Tarnwick {
namespace {

/// Grants as the battle would: the tree's level goes up, and an evolution marks the tree evolved.
class Granting final : public IAbilitySelector, public IPreBattleBoostSelector, public IAbilityPoolsProvider {
public:
    int32_t SelectAbility(const Ref<IAbilityTree>& tree) override { return SelectAbility(tree, nullptr); }
    int32_t SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) override {
        const int32_t before = levels[tree];
        levels[tree] = before + 1;
        granted.push_back(ability);
        if (ability && std::find(tree->EvolutionAbilities.begin(), tree->EvolutionAbilities.end(), ability) !=
                           tree->EvolutionAbilities.end())
            evolved.push_back(tree);
        return before;
    }
    void RerollAbilities(std::vector<ClassicAbilityOffer>&) override {}
    void RerollAbilities(std::vector<AbilityOffer>&, RerollSource) override {}
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>&) override {}
    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override { return {}; }
    void SelectBoost(const Ref<IAbilityDefinition>& boost) override { boosts.push_back(boost); }
    std::vector<AbilityOffer> GetEliteChestAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetCrateAbilities(int32_t) override { return {}; }
    std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t) override {
        if (!boosts.empty()) return {};
        return {AbilityOffer{nullptr, boostOffer, 0}};
    }

    OrderedMap<Ref<IAbilityTree>, int32_t> levels;
    std::vector<Ref<IAbilityTree>> evolved;
    std::vector<Ref<IAbilityDefinition>> granted;
    std::vector<Ref<IAbilityDefinition>> boosts;
    Ref<IAbilityDefinition> boostOffer;
};

class CheatSkillsTest : public WindowsTest {
protected:
    std::vector<std::string> Listed(const Ref<Transform>& list) const {
        std::vector<std::string> texts;
        for (const auto& widget : list->GetSceneObject()->FindAllInChildren<CheatAbilityWidget>())
            texts.push_back(
                widget->GetTransform()->Find("Description")->GetSceneObject()->GetComponent<Label>()->GetText());
        return texts;
    }
};

TEST_F(CheatSkillsTest, AGrantOwnsTheTreeAndItsEvolutionEmptiesTheEvolutionList) {
    const auto scythe = Tree(1, "Scythe", true, 3);
    const auto evolution = tables.Add<AbilityDefinition>(190, "Reaper");
    evolution->StatsValue = "x2";
    evolution->StatsText = "Souls";
    evolution->Icon = "💀";
    scythe->EvolutionAbilities = {evolution};
    const auto ward = Tree(2, "Ward", false, 2);
    ward->Abilities.back()->StatsValue = "";
    ward->Abilities.back()->StatsText = "";
    ward->Abilities.back()->UpgradeType = "Armour";
    ward->UnlockAbilities = {ward->Abilities.back()};
    const auto grants = Make<Granting>();
    grants->boostOffer = tables.Add<AbilityDefinition>(300, "Boost");
    grants->boostOffer->StatsValue = "+50%";
    grants->boostOffer->StatsText = "Gold";
    int32_t closed = 0;
    const auto parameters = Make<CheatSkillsWindowParameters>(std::vector<Ref<IAbilityTree>>{scythe, ward}, grants,
                                                              grants, grants->levels, grants->evolved, grants);
    parameters->OnCloseWindow = [&] { ++closed; };
    Open("CheatSkillsWindow", Box(parameters));
    StepSeconds(0.5f);
    const auto view = Showing<CheatSkillsView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->SkillsTabButton->IsSelected);
    EXPECT_EQ(Listed(view->AbilityGroup).size(), 1u) << "A tree not owned offers its unlock abilities.";
    EXPECT_TRUE(Listed(view->EvolutionGroup).empty());

    Tap("Description");
    Settle();
    ASSERT_EQ(grants->granted.size(), 1u);
    EXPECT_EQ(grants->granted.front(), scythe->UnlockAbilities.front());
    EXPECT_EQ(Listed(view->AbilityGroup).size(), 3u) << "Owned now: every ability of the tree.";
    EXPECT_EQ(Listed(view->EvolutionGroup), (std::vector<std::string>{"x2 Souls"}));
    const auto level =
        view->AbilityTreeGroup->GetChild(0)->Find("Level/Value")->GetSceneObject()->GetComponent<Label>();
    EXPECT_EQ(level->GetText(), "1");
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("cheat_skills_window");

    view->EvolutionGroup->GetSceneObject()->FindInChildren<CheatAbilityWidget>()->Click();
    Settle();
    EXPECT_TRUE(Listed(view->EvolutionGroup).empty()) << "An evolved tree offers no evolution.";

    view->AbilityTreeGroup->GetChild(1)->GetSceneObject()->GetComponent<CheatAbilityTreeWidget>()->Click();
    Settle();
    EXPECT_EQ(Listed(view->AbilityGroup), (std::vector<std::string>{"Armour"})) << "No stats: the upgrade type.";

    view->PrebattleBoostButton->TabButton->Click();
    Settle();
    EXPECT_FALSE(view->SkillsTab->IsActiveInHierarchy()) << "One tab shows at a time.";
    EXPECT_TRUE(view->PrebattleBoostTab->IsActiveInHierarchy());
    EXPECT_EQ(Listed(view->PrebattleBoostGroup), (std::vector<std::string>{"+50% Gold"}));
    StepSeconds(0.3f);
    Screenshot("cheat_skills_window_boost");
    view->PrebattleBoostGroup->GetSceneObject()->FindInChildren<CheatAbilityWidget>()->Click();
    Settle();
    EXPECT_EQ(grants->boosts.size(), 1u);
    EXPECT_TRUE(Listed(view->PrebattleBoostGroup).empty()) << "Once a boost is chosen the pool gives none.";

    view->SkillsTabButton->TabButton->Click();
    Settle();
    EXPECT_TRUE(view->SkillsTab->IsActiveInHierarchy());
    EXPECT_FALSE(view->PrebattleBoostTab->IsActiveInHierarchy());
    EXPECT_EQ(Listed(view->AbilityGroup), (std::vector<std::string>{"Armour"})) << "The tree chosen before is kept.";

    TapAndSettle("CloseButton");
    EXPECT_NE(Top(), "CheatSkillsWindow");
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Tarnwick
