/*
 * Drives the cheat skills window through its view against a fake battle and checks what its lists
 * offer. One Granting object receives the grants, takes the chosen boost and supplies the boost
 * and crate offers, so what a click grants decides what a later fill should show. The tests open
 * the window, click, let frames run so that the fill ends, and then read the label texts back with
 * Listed. Reading before the frames have run could still see the old list.
 */
#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/CheatSkillsWindow.h"
#include "battle/windows/Module.h"
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/toolkit/ScrollView.h"
#include "ui/extension/WindowControllerRegister.h"

namespace Tarnwick {
namespace {

/// Grants as the battle would: the tree's level goes up, and an evolution marks the tree evolved.
class Granting final : public IAbilitySelector, public IPreBattleBoostSelector, public IAbilityPoolsProvider {
public:
    // A grant that names no ability takes the same path: the level rises and a null is recorded,
    // but the tree cannot become evolved by it.
    int32_t SelectAbility(const Ref<IAbilityTree>& tree) override { return SelectAbility(tree, nullptr); }
    int32_t SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) override {
        // The lookup adds a tree without a record at level 0, so a first grant returns 0 and
        // leaves 1. Having a record is what makes a tree held, whatever its level.
        const int32_t before = levels[tree];
        levels[tree] = before + 1;
        granted.push_back(ability);
        // The null check comes first because the one-argument overload passes null. An ability is
        // an evolution when it is found in the tree's own EvolutionAbilities, so a test has to
        // fill that list before it grants one.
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
    std::vector<AbilityOffer> GetCrateAbilities(int32_t) override { return crates; }
    // Offers the one boost until SelectBoost has recorded a choice and nothing afterwards, which
    // lets a test see the list empty after a click. The offer carries a null tree; choosing it
    // changes no level.
    std::vector<AbilityOffer> GetPrebattleBoostAbilities(int32_t) override {
        if (!boosts.empty()) return {};
        return {AbilityOffer{nullptr, boostOffer, 0}};
    }

    OrderedMap<Ref<IAbilityTree>, int32_t> levels;
    std::vector<Ref<IAbilityTree>> evolved;
    std::vector<Ref<IAbilityDefinition>> granted;
    std::vector<Ref<IAbilityDefinition>> boosts;
    Ref<IAbilityDefinition> boostOffer;
    std::vector<AbilityOffer> crates;
};

/// Hands out each picture a frame late and finds none, so that filling a list takes a frame.
class LatePictures final : public IAssetManager {
public:
    void ReleaseAsset(const Ref<Object>&) override {}
    bool ReleaseInstance(const Ref<SceneObject>&) override { return false; }
    Task<Ref<ResourceLocation>> GetIResourceLocationByAssetProviderID(std::string) override { co_return nullptr; }
    void ReleaseResourceLocationByKey(const std::string&) override {}
    Task<> LoadCatalog(std::string) override { return CompletedTask(); }
    Task<> UpdateCatalog() override { return CompletedTask(); }

protected:
    // The wait comes before the result, so whoever awaits a picture is held up for a frame even
    // though the answer is null. In that gap a second tab can be tapped while the first is still
    // filling.
    Task<Ref<Object>> Load(AssetKind, std::string) override {
        co_await NextFrame();
        co_return nullptr;
    }
    Instance Create(Ref<ResourceLocation>, Placement) override { co_return nullptr; }
};

class CheatSkillsTest : public WindowsTest {
protected:
    // Reads what the player would see and not the data behind it: the Description text of the
    // ability widgets found under the list, in the order the search gives them. Each widget must
    // have a child of that name with a Label, since the chain checks nothing on the way.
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
    evolution->Icon = "StarEvolved";
    // Reaper becomes the one evolution, and it is also what Granting looks for here when it
    // decides whether a grant evolved the tree.
    scythe->EvolutionAbilities = {evolution};
    const auto ward = Tree(2, "Ward", false, 2);
    ward->Abilities.back()->StatsValue = "";
    ward->Abilities.back()->StatsText = "";
    ward->Abilities.back()->UpgradeType = "Armour";
    // The unlock ability is the last of Ward's two, so the single entry expected for this tree
    // shows that the unlock list was read and not the full one.
    ward->UnlockAbilities = {ward->Abilities.back()};
    const auto grants = Make<Granting>();
    grants->boostOffer = tables.Add<AbilityDefinition>(300, "Boost");
    grants->boostOffer->StatsValue = "+50%";
    grants->boostOffer->StatsText = "Gold";
    int32_t closed = 0;
    // The same object stands behind the three interface arguments, so the test can compare what
    // the window shows with what was granted.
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

    // One ability is listed and no evolution, so the listed Description belongs to Scythe's unlock
    // ability, as the recorded grant confirms.
    Tap("Description");
    Settle();
    ASSERT_EQ(grants->granted.size(), 1u);
    EXPECT_EQ(grants->granted.front(), scythe->UnlockAbilities.front());
    EXPECT_EQ(Listed(view->AbilityGroup).size(), 3u) << "Owned now: every ability of the tree.";
    EXPECT_EQ(Listed(view->EvolutionGroup), (std::vector<std::string>{"x2 Souls"}));
    // The grant took Scythe from no record to level 1, and the first tree's row has to show it
    // without the window being reopened.
    const auto level =
        view->AbilityTreeGroup->GetChild(0)->Find("Level/Value")->GetSceneObject()->GetComponent<Label>();
    EXPECT_EQ(level->GetText(), "1");
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("cheat_skills_window");

    // This grant raises Scythe to level 2 and, because Reaper is among its evolutions, also adds
    // the tree to the evolved ones.
    view->EvolutionGroup->GetSceneObject()->FindInChildren<CheatAbilityWidget>()->Click();
    Settle();
    EXPECT_TRUE(Listed(view->EvolutionGroup).empty()) << "An evolved tree offers no evolution.";

    // The rows follow the order of the trees passed in, so child 1 is Ward. It has no record, and
    // its list therefore holds the unlock ability alone.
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

    Tap("CloseButton");
    // One frame alone lands between the two stages of closing. Settling here would run the fade to
    // its end and hide the order that the next two checks are about.
    Step();
    EXPECT_FALSE(WindowControllerRegister::IsWindowActive("CheatSkillsWindow")) << "Its close is reported first,";
    EXPECT_TRUE(view->GetSceneObject()->IsActiveInHierarchy()) << "and then it fades out.";
    Settle();
    EXPECT_NE(Top(), "CheatSkillsWindow");
    // Counted and not just flagged, so that a close reported twice would show.
    EXPECT_EQ(closed, 1);
}

// What the records hold decides the lists, not the level: a tree held at level 0 lists all its abilities and its
// evolutions, one not held only its unlock abilities and no evolution.
TEST_F(CheatSkillsTest, ATreeHeldAtLevelZeroListsAllItsAbilitiesAndItsEvolutions) {
    const auto scythe = Tree(1, "Scythe", true, 3);
    const auto evolution = tables.Add<AbilityDefinition>(190, "Reaper");
    evolution->StatsValue = "x2";
    evolution->StatsText = "Souls";
    scythe->EvolutionAbilities = {evolution};
    const auto sickle = Tree(2, "Sickle", true, 3);
    // Sickle shares Scythe's evolution, so its empty evolution list further down comes from its
    // not being held and not from having none to offer.
    sickle->EvolutionAbilities = {evolution};
    const auto grants = Make<Granting>();
    // A record at level 0 for Scythe and none for Sickle is the difference that the lists turn on.
    grants->levels[scythe] = 0;
    const auto parameters = Make<CheatSkillsWindowParameters>(std::vector<Ref<IAbilityTree>>{scythe, sickle}, grants,
                                                              grants, grants->levels, grants->evolved, grants);
    Open("CheatSkillsWindow", Box(parameters));
    Settle();
    const auto view = Showing<CheatSkillsView>();
    ASSERT_TRUE(view);
    const auto levelOf = [&](int tree) {
        return view->AbilityTreeGroup->GetChild(tree)->Find("Level/Value")->GetSceneObject()->GetComponent<Label>();
    };
    EXPECT_EQ(Listed(view->AbilityGroup).size(), 3u) << "Held: every ability of the tree.";
    EXPECT_EQ(Listed(view->EvolutionGroup), (std::vector<std::string>{"x2 Souls"}));
    EXPECT_EQ(levelOf(0)->GetText(), "0");
    StepSeconds(0.3f);
    Screenshot("cheat_skills_window_held_at_zero");

    view->AbilityTreeGroup->GetChild(1)->GetSceneObject()->GetComponent<CheatAbilityTreeWidget>()->Click();
    Settle();
    EXPECT_EQ(Listed(view->AbilityGroup).size(), 1u) << "Not held: its unlock ability alone.";
    EXPECT_TRUE(Listed(view->EvolutionGroup).empty());
}

// The fills never overlap: a tab tapped while another tab fills is shown but not filled until it is tapped again; and
// each opening starts at the top of its lists, wherever the last one was left.
TEST_F(CheatSkillsTest, ATabTappedDuringAFillIsFilledOnlyWhenTappedAgainAndEachOpeningStartsAtTheTop) {
    // Fourteen abilities make the list longer than its view, which the scroll check at the end
    // needs.
    const auto scythe = Tree(1, "Scythe", true, 14);
    const auto grants = Make<Granting>();
    grants->boostOffer = tables.Add<AbilityDefinition>(300, "Boost");
    grants->boostOffer->StatsValue = "+50%";
    grants->boostOffer->StatsText = "Gold";
    // Gives the boosts' fill a picture to wait for once LatePictures is in place.
    grants->boostOffer->Icon = "BoostPicture";
    grants->crates = {AbilityOffer{scythe, scythe->Abilities.front(), 1}};
    grants->levels[scythe] = 1;
    const auto parameters = Make<CheatSkillsWindowParameters>(std::vector<Ref<IAbilityTree>>{scythe}, grants, grants,
                                                              grants->levels, grants->evolved, grants);
    Open("CheatSkillsWindow", Box(parameters));
    Settle();
    const auto view = Showing<CheatSkillsView>();
    ASSERT_TRUE(view);
    // The first opening has already settled with the usual asset manager, which is kept so that it
    // can be put back. The late one goes in just before the taps, so the delay falls on the tab
    // fills.
    const auto assets = CommonLocator::Get<IAssetManager>();
    CommonLocator::Register<IAssetManager>(Ref<IAssetManager>(Make<LatePictures>()));

    // No frame runs between these two clicks, so the second arrives while the boosts' fill still
    // waits for its picture. A Step between them could let that fill end, and the overlap would no
    // longer be tested.
    view->PrebattleBoostButton->TabButton->Click();
    view->CratesTabButton->TabButton->Click();
    Settle();
    EXPECT_TRUE(view->CratesTab->IsActiveInHierarchy());
    EXPECT_TRUE(Listed(view->CratesGroup).empty()) << "Tapped while the boosts filled: not filled";
    EXPECT_EQ(Listed(view->PrebattleBoostGroup).size(), 1u) << "The fill that ran is whole";
    view->CratesTabButton->TabButton->Click();
    Settle();
    EXPECT_EQ(Listed(view->CratesGroup).size(), 1u);
    CommonLocator::Register<IAssetManager>(assets);

    view->SkillsTabButton->TabButton->Click();
    Settle();
    StepSeconds(0.3f);
    const auto abilities = view->AbilityGroup->GetParent()->GetSceneObject()->GetComponent<ScrollView>();
    ASSERT_TRUE(abilities);
    // The vertical position runs from 0 at the bottom to 1 at the top. The list is left at the
    // bottom, so the 1 read after the next opening cannot be a leftover. The same ScrollView is
    // read in both openings, which relies on the view being used again.
    abilities->SetNormalizedPosition({0, 0});
    ASSERT_LT(abilities->GetVerticalPosition(), 0.5f) << "The list is long enough to scroll";
    TapAndSettle("CloseButton");
    Open("CheatSkillsWindow", Box(parameters));
    Settle();
    EXPECT_EQ(abilities->GetVerticalPosition(), 1.f) << "The new opening starts at the top";
}

}  // namespace
}  // namespace Tarnwick
