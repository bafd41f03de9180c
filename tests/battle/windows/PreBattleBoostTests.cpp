/*
 * Checks that the offer before a battle applies at most one boost and resumes the battle once,
 * whether the player takes a boost or passes. Offer builds the window's record, the window reports
 * a taken boost to RecordingBoosts and its end through ResumeAction, and the tests read both back.
 */
#include <gtest/gtest.h>

#include "WindowsFixture.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/pre_battle_boost/PreBattleBoostWindow.h"
#include "framework/core/Generators.h"

namespace Tarnwick {
namespace {

/// Keeps the boosts that were taken.
class RecordingBoosts final : public IPreBattleBoostSelector {
public:
    std::vector<Ref<IAbilityDefinition>> GetAbilitiesFromPool() override { return {}; }
    void SelectBoost(const Ref<IAbilityDefinition>& boost) override { taken.push_back(boost); }
    std::vector<Ref<IAbilityDefinition>> taken;
};

class PreBattleBoostTest : public WindowsTest {
protected:
    // The fixed seed gives whatever is drawn at random the same sequence on each run.
    PreBattleBoostTest() { CommonLocator::Register<IRandom>(Make<XorShift128p>(int64_t{5})); }

    // Boosts gets all three abilities, SelectedBoosts the first count of them, one for each slot.
    // The count must not exceed 3, or the range runs past the list. With 2, the slot at index 2
    // has no boost.
    Ref<PreBattleBoostWindowParameters> Offer(size_t count) {
        const auto record = Make<PreBattleBoostWindowParameters>();
        const auto tree = Tree(1, "Blessing", false, 3);
        record->Boosts = tree->Abilities;
        record->SelectedBoosts.assign(tree->Abilities.begin(), tree->Abilities.begin() + long(count));
        record->PreBattleBoostSelector = selector;
        record->ResumeAction = [this] { ++resumes; };
        return record;
    }

    Ref<RecordingBoosts> selector = Make<RecordingBoosts>();
    int32_t resumes = 0;
};

TEST_F(PreBattleBoostTest, AWatchedSlotAppliesItsBoostAndThePassButtonWaitsForTheReels) {
    const auto record = Offer(3);
    navigation->ShowDisplayable<EmptyState>();
    Settle();
    navigation->ShowDisplayable("PreBattleBoostWindow", Box(record));
    StepSeconds(0.3f);
    const auto view = Showing<PreBattleBoostWindowView>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->PassButton->GetSceneObject()->IsActiveSelf()) << "Hidden while the reels turn.";
    Settle();
    EXPECT_TRUE(view->PassButton->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(view->BoostViews[1]->NameLabel->GetText(), "Blessing 2");
    EXPECT_TRUE(OverflowingTexts().empty());
    Screenshot("pre_battle_boost_window");

    // Both slots report a watched advertisement before a frame runs; the first is applied and the
    // second ignored.
    view->BoostViews[1]->Button->AdWatched(nullptr);
    view->BoostViews[2]->Button->AdWatched(nullptr);
    Settle();
    ASSERT_EQ(selector->taken.size(), 1u);
    EXPECT_EQ(selector->taken.front(), record->SelectedBoosts[1]);
    EXPECT_EQ(resumes, 1);
}

TEST_F(PreBattleBoostTest, ASlotWithoutABoostLogsAndPassingTakesNothing) {
    Open("PreBattleBoostWindow", Box(Offer(2)));
    const auto view = Showing<PreBattleBoostWindowView>();
    view->BoostViews[2]->Button->AdWatched(nullptr);
    Step(2);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Invalid BoostIndex: 2. List contains 2 elements."), std::string::npos);
    EXPECT_EQ(Top(), "PreBattleBoostWindow");
    // Time for the reels to stop, since the pass button is hidden while they turn.
    StepSeconds(4);
    TapAndSettle("PassButton");
    EXPECT_TRUE(selector->taken.empty());
    EXPECT_EQ(resumes, 1);
}

}  // namespace
}  // namespace Tarnwick
