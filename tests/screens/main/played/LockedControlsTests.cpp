#include <gtest/gtest.h>

#include "platform/toolkit/Inspector.h"
#include "support/play/PlayedGame.h"

namespace Tarnwick {
namespace {

class LockedControls : public PlayedGame {
protected:
    static bool Shows(std::string_view nameOrText) { return !Inspector::FindByNameOrText(nameOrText).empty(); }
};

// The gate run's button stays off the home screen until the seventh level opens the run; then it shows and leads to it.
TEST_F(LockedControls, TheGateRunShowsOnceItOpens) {
    PlayTheTutorial();
    EXPECT_FALSE(Shows("RightFeatures/Joyride")) << "At the second level";
    Play({"level 7", "until MainState 10", "wait 1", "tap RightFeatures/Joyride", "until JoyrideWindow 10"});
}

// A locked tab of the bottom bar says when it opens, and a chapter beyond the road, picked from the chapters' list,
// says why its battle does not start; neither leaves the home screen.
TEST_F(LockedControls, ALockedTabOrChapterSaysWhenItOpens) {
    PlayTheTutorial();
    Play({"tap BottomBar/Library", "wait 0.3"});
    EXPECT_TRUE(Shows("Library opens at level 6."));
    Play({"until MainState 5", "tap Chapters", "until StageSelectionState 10", "wait 1", "tap \"3. The Sunken Crypt\"",
          "until MainState 10", "wait 1", "tap MainView(Clone)/Battle", "wait 0.3"});
    EXPECT_TRUE(Shows("Win the stages before it first."));
    Play({"until MainState 5"});
}

}  // namespace
}  // namespace Tarnwick
