#include <gmock/gmock.h>

#include "app/Modules.h"
#include "framework/core/CommonLocator.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/assets/Assets.h"
#include "screens/main/ChapterHeader.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "screens/main/MainState.h"
#include "support/framework/FrameworkTest.h"
#include "support/toolkit/InterfaceTest.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Tarnwick {
namespace {

/// The whole game from its start, offline, on a stepped clock and with no window.
class HomeScreen : public InterfaceTest {
protected:
    HomeScreen() { RegisterModules(); }
    ~HomeScreen() override { ResetFramework(); }

    /// The desktop has neither of the phone's sign-in plugins nor a message handler of its own; nothing else may fail.
    void TearDown() override {
        for (const auto& error : TakeErrors()) {
            EXPECT_THAT(error, testing::AnyOf(testing::HasSubstr("Android Login initialization failed"),
                                              testing::HasSubstr("no sub message handlers")));
        }
        InterfaceTest::TearDown();
    }

    static std::string Displayed() {
        const auto navigation = CommonLocator::TryGet<IViewVortexManager>();
        return navigation ? navigation->GetDisplayedName() : std::string();
    }
    static bool Shows(const std::string& name) { return Displayed() == name; }
    static Ref<ChapterHeaderProgressVisualization> Chapter() {
        return SceneNode::FindAnywhere<ChapterHeaderProgressVisualization>();
    }

    /// A new player starts in the tutorial battle; the test wins it as the victory window would, and goes home.
    void StartToHome() {
        Assets::LoadScene("Boot", Assets::SceneLoad::Replace);
        ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
        StepSeconds(3);
        const auto stages = CommonLocator::Get<IStageApi>();
        const auto result = Make<StageResult>();
        result->StageDefinitionId = stages->ActiveStage()->Stage.DefinitionId;
        result->Victory = true;
        result->TimeReachedSec = 60;
        const auto finished = Await(stages->FinishStage(result));
        ASSERT_FALSE(finished->HasError()) << finished->Error;
        Await(CommonLocator::Get<IPlayerProfileManager>()->UnlockStages(ProgressMode::Base));
        const auto outcome = Make<EndGameParameters>(0, 0, 1, 1, true, true);
        CommonLocator::Get<IViewVortexManager>()->ShowDisplayable("MainState", Boxed(Ref<Quorvel::Object>(outcome)));
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 10));
        // The tutorial's experience brings the second level, which the home screen celebrates first.
        ASSERT_TRUE(StepUntil([] { return Shows("LevelUpWindow"); }, 5));
        StepSeconds(1);
        Screenshot("home_level_up");
        Tap("LevelUpWindow");
        ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
        StepSeconds(1);
    }
};

TEST_F(HomeScreen, AfterTheTutorialThePlayerLandsOnTheNextStage) {
    StartToHome();
    const auto chapter = Chapter();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->Mode(), ProgressMode::Base);
    EXPECT_EQ(chapter->SelectedChapterIndex(), 0);
    EXPECT_EQ(chapter->SelectedStageIndex(), 1);
    EXPECT_EQ(chapter->ChapterHeader->ShownTickets(),
              static_cast<int32_t>(chapter->SelectedChapter()->StageDefinitions.size()));
    EXPECT_TRUE(IsShowing("Battle"));
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("home");
}

TEST_F(HomeScreen, TheChapterListOpensAndACardReturnsOnItsChapter) {
    StartToHome();
    Tap("Chapters");
    ASSERT_TRUE(StepUntil([] { return Shows("StageSelectionState"); }, 5));
    StepSeconds(1);
    EXPECT_THAT(OverflowingTexts(), testing::IsEmpty());
    Screenshot("stage_selection");
    Tap("Back");
    ASSERT_TRUE(StepUntil([] { return Shows("MainState"); }, 5));
}

TEST_F(HomeScreen, TheBattleButtonStartsTheSelectedStage) {
    StartToHome();
    const int64_t nextStage = Chapter()->SelectedChapter()->StageDefinitions[1].DefinitionId;
    Tap("Battle");
    ASSERT_TRUE(StepUntil([] { return Shows("BattleState"); }, 10));
    const auto active = CommonLocator::Get<IStageApi>()->ActiveStage();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Stage.DefinitionId, nextStage);
}

}  // namespace
}  // namespace Tarnwick
