/*
 * Checks the level-up window from its opening event to the reward window that follows it. A test
 * opens it with a `LevelUpEvent`, reads the two level labels, taps the close area and looks at
 * what `RewardCatcher` received. The catcher is declared under the reward window's name, so the
 * real navigation leads to it.
 */
#include "screens/level_up_window/LevelUpWindow.h"
#include "screens/main/MainEvents.h"
#include "support/app_services/AppServices.h"
#include "support/ui/UiTest.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

/// A second copy of the level-up view does for the reward window's.
struct CatcherController final : WindowController<LevelUpView> {
    std::string OnGetViewKey() const override { return "LevelUpWindow"; }
};

/// Stands for the reward window: it keeps what it was opened with.
struct RewardCatcher final : ClosableDisplayable<CatcherController> {
    // Static because navigation creates the catcher through a factory, leaving the test no
    // instance to ask. It keeps its value between tests until the catcher opens again.
    static inline Ref<Reward> shown;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override {
        shown = info->GetData<Reward>();
        return CompletedTask();
    }
};

class LevelUp : public UiTest {
protected:
    /// Every test here closes the window into the reward window's place, whichever runs first.
    LevelUp() {
        RegisterLevelUpWindow();
        // The name must be the one that the level-up window navigates to, or the tap would not
        // reach the catcher.
        DeclareDisplayable(DisplayableDefinition{std::string(LevelUpWindow::RewardWindowName),
                                                 {.Type = DisplayableType::Window},
                                                 [] { return Ref<IDisplayable>(Make<RewardCatcher>()); }});
    }

    std::string Shown(std::string_view field) const {
        const auto view = Showing<LevelUpView>();
        // Any field other than "level" reads the previous level.
        return (field == "level" ? view->level : view->previousLevel)->GetText();
    }

    AppServices services;
};

TEST_F(LevelUp, ShowsTheNewLevelBesideTheOneJustBelowAndLeadsToItsRewardsOnATap) {
    const auto reward = Make<Reward>();
    Open("LevelUpWindow", Boxed(LevelUpEvent(7, reward)));
    EXPECT_EQ(Top(), "LevelUpWindow");
    EXPECT_EQ(Shown("level"), "7");
    EXPECT_EQ(Shown("previous"), "6") << "Several levels at once show the highest and the one below it";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("level_up_window");

    TapAndSettle("CloseArea");
    EXPECT_EQ(Top(), LevelUpWindow::RewardWindowName);
    EXPECT_EQ(RewardCatcher::shown, reward) << "The level's own reward";
}

TEST_F(LevelUp, ARefusedClaimShowsZeroAndLeadsToTheRewardWindowAndBack) {
    Open("LevelUpWindow", Boxed(LevelUpEvent(0, nullptr)));
    EXPECT_EQ(Shown("level"), "0");
    // The label is the level minus one with no lower limit: 7 gives 6, and 0 gives -1.
    EXPECT_EQ(Shown("previous"), "-1");

    TapAndSettle("CloseArea");
    EXPECT_EQ(Top(), LevelUpWindow::RewardWindowName);
    ASSERT_TRUE(RewardCatcher::shown) << "An empty reward, not none";
    EXPECT_TRUE(RewardCatcher::shown->Currencies.empty());

    GoBack();
    Settle();
    EXPECT_NE(Top(), "LevelUpWindow") << "Regaining the focus closes the level-up too";
    EXPECT_NE(Top(), LevelUpWindow::RewardWindowName);
}

TEST_F(LevelUp, ATapWhileTheWindowIsStillOpeningClosesItOnceItIsOpen) {
    // Goes to navigation directly and advances just 0.1 seconds, so the tap falls in the middle of
    // the opening.
    navigation->ShowDisplayable("LevelUpWindow", Boxed(LevelUpEvent(3, Make<Reward>())));
    StepSeconds(0.1f);
    ASSERT_NE(navigation->GetDisplayedName(), "LevelUpWindow") << "Still opening";
    Tap("CloseArea");
    Settle();
    // Gives the remembered tap time to take effect after the window has opened.
    StepSeconds(0.5f);
    Settle();
    EXPECT_NE(Top(), "LevelUpWindow") << "The tap was lost";
}

}  // namespace
}  // namespace Tarnwick
