/*
 * Checks the main screen's rules for chapters and stages, its chapter strip, its move animator and
 * the report on an unfinished battle. The pure rules run over small sets of cases with no scene.
 * The strip and the animator have fixtures that register their types before ShowYaml builds a
 * small scene from them. Their tests then await or step the calls in a fixed order, since later
 * checks build on the state that earlier calls left.
 */
#include <gtest/gtest.h>

#include "framework/logging/AnalyticsEvent.h"
#include "game/launch/BattleLaunchParameters.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/scene/Transform.h"
#include "screens/main/ChapterHeader.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "screens/main/MainState.h"
#include "screens/main/MainViewAnimators.h"
#include "screens/main/MainViewController.h"
#include "support/ui/UiTest.h"
#include "ui/elements/Module.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {
namespace {

// The expected chapter and stage count from zero while the lookups count from one: three chapters
// and stage 4 become {Base, 2, 3}. A chosen chapter that is not the latest opens on its first
// stage, so olderBase gives {Base, 0, 0}.
TEST(ReturnPosition, LandsOnTheLatestStageOrOnTheChapterChosenInTheList) {
    // Base: 3 chapters unlocked, stage 4 in the third. Hell: 1 chapter, stage 2.
    const auto chapters = [](ProgressMode mode) { return mode == ProgressMode::Hell ? 1 : 3; };
    const auto stages = [](ProgressMode mode) { return mode == ProgressMode::Hell ? 2 : 4; };
    const BattleIndexParameters olderBase(0, ProgressMode::Base);
    const BattleIndexParameters latestBase(2, ProgressMode::Base);
    const BattleIndexParameters latestHell(0, ProgressMode::Hell);
    struct Case {
        const BattleIndexParameters* parameters;
        std::optional<ProgressMode> mode;
        ProgressMode current;
        ReturnPosition expected;
    };
    // Without parameters an explicit mode beats the current one, as in the second row, where Hell
    // gives {Hell, 0, 1} although Base is current.
    const Case cases[] = {
        {nullptr, std::nullopt, ProgressMode::Base, {ProgressMode::Base, 2, 3}},
        {nullptr, ProgressMode::Hell, ProgressMode::Base, {ProgressMode::Hell, 0, 1}},
        {&olderBase, std::nullopt, ProgressMode::Base, {ProgressMode::Base, 0, 0}},
        {&latestBase, std::nullopt, ProgressMode::Base, {ProgressMode::Base, 2, 3}},
        // Back from the hell list while the header still showed the base mode: the hell counts decide.
        {&latestHell, std::nullopt, ProgressMode::Base, {ProgressMode::Hell, 0, 1}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ReturnPosition::Choose(test.parameters, test.mode, test.current, chapters, stages), test.expected)
            << EnumName(test.expected.Mode) << " " << test.expected.Chapter << " " << test.expected.Stage;
    }
}

// The numbers are the stage, counted from zero, then the player's chapter and how many stages are
// open in it. For chapter 2 with three open, stage 2 may start and stage 3 may not. A player in
// chapter 3 may start even stage 4 here, one in chapter 1 not even stage 0.
TEST(ChapterProgressRules, AStageMayStartInATestingChapterAnEarlierOneOrUpToTheUnlockedStage) {
    ChapterDefinition chapter;
    chapter.ChapterOrder = 2;
    EXPECT_TRUE(ChapterProgressRules::CanStartStage(chapter, 4, 3, 1));
    EXPECT_TRUE(ChapterProgressRules::CanStartStage(chapter, 2, 2, 3));
    EXPECT_FALSE(ChapterProgressRules::CanStartStage(chapter, 3, 2, 3));
    EXPECT_FALSE(ChapterProgressRules::CanStartStage(chapter, 0, 1, 5));
    // The flag overrides both limits: stage 9 may start though the player is in chapter 1 with one
    // stage open.
    chapter.TestingChapter = true;
    EXPECT_TRUE(ChapterProgressRules::CanStartStage(chapter, 9, 1, 1));
}

TEST(ChapterHeaderLooks, TicketsAndDividersFollowTheLevel) {
    using Look = ChapterHeader::Look;
    // Five stages at level 3: two done, the third active, the rest inactive; dividers up to the third are done.
    const Look tickets[] = {Look::Done, Look::Done, Look::Active, Look::Inactive, Look::Inactive};
    // Dividers are numbered from 2, as the first ticket has none before it, so index 0 here is
    // divider 2. At level 3, dividers 2 and 3 are done, 4 and 5 are not.
    const Look dividers[] = {Look::Done, Look::Done, Look::Inactive, Look::Inactive};
    for (int32_t number = 1; number <= 5; ++number)
        EXPECT_EQ(ChapterHeader::TicketLook(number, 3), tickets[number - 1]);
    for (int32_t number = 2; number <= 5; ++number) {
        EXPECT_EQ(ChapterHeader::DividerLook(number, 3), dividers[number - 2]);
    }
    for (int32_t number = 1; number <= 5; ++number) {
        EXPECT_EQ(ChapterHeader::TicketLook(number, 6), Look::Done) << "a completed chapter";
        EXPECT_EQ(ChapterHeader::TicketLook(number, 0), Look::Inactive) << "a chapter not reached";
    }
}

class ChapterStrip : public UiTest {
protected:
    ChapterStrip() {
        RegisterInterfaceElements();
        RegisterTypes<ChapterHeader>();
    }
};

TEST_F(ChapterStrip, KeepsItsTicketsAndShowsOnlyThoseOfTheChapter) {
    const auto view = ShowYaml(R"(
Strip:
  ChapterHeader: {StageContainer: Tickets, StagePrefab: Ticket, DividerPrefab: Divider, StageName: Name,
                  TicketSizeGrowth: 1.5, AddressableTicketDone: CheckGreen, AddressableTicketActive: Star,
                  AddressableTicketInactive: Lock, AddressableDividerDone: Pill, AddressableDividerInactive: Pill}
  /Name(Text): {}
  /Tickets(Row): {}
  /Ticket(LoadedIcon): {active: false, size: 40}
  /Divider(LoadedIcon): {active: false, size: 10}
)");
    const auto strip = view->GetComponent<ChapterHeader>();
    Await(strip->SetupChapter(7, 3, "Seven"));
    EXPECT_EQ(strip->Tickets().size(), 7u);
    // Dividers stand between tickets, so seven tickets need six.
    EXPECT_EQ(strip->Dividers().size(), 6u);
    EXPECT_EQ(strip->ShownTickets(), 7);

    // A shorter chapter after a longer one: three of the seven tickets must be hidden, not
    // removed.
    Await(strip->SetupChapter(4, 5, "Four"));
    EXPECT_EQ(strip->Tickets().size(), 7u) << "the strip keeps what it made";
    EXPECT_EQ(strip->ShownTickets(), 4);
    Await(strip->SetupChapter(0, 0, "None"));
    EXPECT_EQ(strip->ShownTickets(), 0) << "not even the first ticket";

    Await(strip->SetupChapter(5, 1, "Five"));
    // Highlighting stage 2 must also bring stage 0 back to scale 1, or both would stay at the 1.5
    // of TicketSizeGrowth. Index 9 lies past the seven tickets made as well as the five shown, so
    // it throws.
    Await(strip->HighLightStage(0, "1"));
    Await(strip->HighLightStage(2, "3"));
    EXPECT_FLOAT_EQ(strip->Tickets()[0]->GetTransform()->GetLocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(strip->Tickets()[2]->GetTransform()->GetLocalScale().x, 1.5f);
    EXPECT_THROW(Await(strip->HighLightStage(9, "10")), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Tarnwick

namespace Tarnwick {
namespace {

class MoveAnimator : public UiTest {
protected:
    MoveAnimator() {
        RegisterTypes<AnimatorSettings, MainViewMoveAnimator>();
        view = ShowYaml(R"(
Moving:
  MainViewMoveAnimator: {gameButton: Content, horizontalSettings: {duration: 0.3}, verticalSettings: {duration: 0.3}}
  /Content: {size: 200}
)");
        animator = view->GetComponent<MainViewMoveAnimator>();
        content = view->GetTransform()->Find("Content");
    }

    Ref<SceneObject> view;
    Ref<MainViewMoveAnimator> animator;
    Ref<Transform> content;
};

TEST_F(MoveAnimator, SlidesAScreenAwayAndComesBackHome) {
    // Taken before the first move, as the reference for the later checks; the return must land on
    // exactly this x, not just near it.
    const Vector3 home = content->GetPosition();
    EXPECT_TRUE(animator->InPlace());
    Await(animator->GoToLeft());
    EXPECT_FALSE(animator->InPlace());
    EXPECT_LT(content->GetPosition().x, home.x);
    Await(animator->GoFromRight());
    EXPECT_TRUE(animator->InPlace());
    EXPECT_EQ(content->GetPosition().x, home.x);

    animator->KillProcess();
    EXPECT_TRUE(animator->InPlace()) << "no running move: nothing happens";
    // Not awaited, so that the kill after three steps meets a move still under way. The kill has
    // to complete the task too, or a caller awaiting it would hang.
    const auto moving = animator->GoToTop();
    Step(3);
    animator->KillProcess();
    EXPECT_TRUE(moving.IsCompleted()) << "a killed move's wait ends too";
    EXPECT_GT(content->GetPosition().x, home.x) << "a killed move leaves the content a screen to the right";
    // Coming in from the top must restore the place even though the kill left the content off to
    // the right.
    Await(animator->GoFromTop());
    EXPECT_TRUE(animator->InPlace());
}

TEST(UnfinishedBattle, TheReportNamesTheChoiceTheModeAndOnlyADungeonsElement) {
    const auto chapter = Make<ChapterDefinition>();
    chapter->Id = 12;
    const auto active = Make<ActiveStage>();
    active->WavesFinished = 7;
    active->DataVersion = 3;
    // Each call makes new parameters around the same chapter. Without a dungeon no model is
    // assigned, and the report must then give an empty element.
    const auto launch = [&](ProgressMode mode, bool dungeon) {
        const auto parameters = Make<BattleLaunchParameters>();
        parameters->ChapterDefinition = chapter;
        parameters->StageOrder = 4;
        parameters->Mode = mode;
        if (dungeon) {
            parameters->ElementalDungeonModel = Make<ElementalDungeonModel>();
            parameters->ElementalDungeonModel->ElementalDungeonDefinition = Make<ElementalDungeonDefinition>();
            parameters->ElementalDungeonModel->ElementalDungeonDefinition->Element = EntityElement::Spectral;
        }
        return parameters;
    };
    struct Case {
        Ref<BattleLaunchParameters> parameters;
        int64_t dataVersion;
        bool continueBattle;
        int64_t changed;
        std::string choice, mode, element;
    };
    // The active stage has data version 3, so the second row's 4 reports a change as 1, and the 3
    // of the other rows reports 0.
    const Case cases[] = {
        {launch(ProgressMode::Base, false), 3, true, 0, "continue", "Base", ""},
        {launch(ProgressMode::LiveOpsDungeon, false), 4, false, 1, "abandon", "LiveOpsDungeon", ""},
        {launch(ProgressMode::ElementalDungeon, true), 3, false, 0, "abandon", "ElementalDungeon", "Spectral"},
    };
    for (const Case& test : cases) {
        const AnalyticsValues values =
            MainState::UnfinishedBattleValues(test.parameters, active, test.dataVersion, test.continueBattle);
        // These three come from the chapter, the launch and the active stage, in that order: id
        // 12, stage order 4 and 7 finished waves. They are the same for each case, so the rows
        // leave them out.
        EXPECT_EQ(values.V1, 12);
        EXPECT_EQ(values.V2, 4);
        EXPECT_EQ(values.V3, 7);
        EXPECT_EQ(values.V4, test.changed) << test.mode;
        EXPECT_EQ(values.S1, test.choice);
        EXPECT_EQ(values.S2, test.mode);
        EXPECT_EQ(values.S3, test.element) << test.mode;
    }
}

}  // namespace
}  // namespace Tarnwick
