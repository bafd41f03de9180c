/*
 * Tests the analytics hub's own state and the events around a battle, the user, the interface and
 * the start of the application. Calls go into the hub, and the results are read from the posted
 * records, the debug log, the user properties or the stored preferences. Two tests count
 * allocations, because battle events must stay cheap in busy frames. The loading tests depend on
 * preferences that last from one tracker to the next, so the fixture empties them before and after
 * each test.
 */
#include <gmock/gmock.h>

#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsEvent.h"
#include "framework/logging/Log.h"
#include "framework/serialization/CustomTable.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/analytics/AnalyticsRecordsTest.h"
#include "platform/device/Preferences.h"
#include "support/allocations/AllocationCount.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

using testing::HasSubstr;

class AnalyticsHub : public AnalyticsRecordsTest {
protected:
    AnalyticsHub() {
        // The preferences are emptied before the application starts, so that it cannot read the
        // start state left by an earlier test.
        Preferences::DeleteAll();
        application = StartApplication();
    }
    ~AnalyticsHub() override { Preferences::DeleteAll(); }

    const Ref<AnalyticsHubManager> hub = Make<AnalyticsHubManager>();
};

TEST_F(AnalyticsHub, AnswersUnavailableUntilInitialisedAndRegistersItselfOnce) {
    EXPECT_EQ(hub->RemoteConfigState(), RemoteConfigState::Unavailable);
    // Making a hub does not register it; Initialize does that.
    EXPECT_FALSE(CommonLocator::TryGet<IAnalyticsHubManager>());
    hub->Initialize().Forget();
    EXPECT_EQ(hub->RemoteConfigState(), RemoteConfigState::Initialized);
    // The locator holds the interface, so the hub's pointer is cast to the same interface before
    // the two are compared.
    EXPECT_EQ(CommonLocator::TryGet<IAnalyticsHubManager>().Get(), static_cast<IAnalyticsHubManager*>(hub.Get()));
    // A second call leaves the state alone and only writes a line to the log.
    hub->Initialize().Forget();
    EXPECT_TRUE(log.Contains("AnalyticsHubManager already initialized."));
}

TEST_F(AnalyticsHub, NamesStagesByChapterStageAndName) {
    EXPECT_EQ(AnalyticsHubManager::FormatStageName({.ChapterCounter = 3, .StageCounter = 5, .StageName = "Crypt"}),
              "3-5. Crypt");
    // An empty stage name still leaves the dot and the space behind the numbers.
    EXPECT_EQ(AnalyticsHubManager::FormatStageName({.ChapterCounter = 1, .StageCounter = 2}), "1-2. ");
}

TEST_F(AnalyticsHub, AnEventWithoutARecordReachesOnlyTheDebugLog) {
    Log::SetOptions(std::vector<std::string>{"debug"});
    hub->LogWaveHeal({.ChapterCounter = 1, .StageCounter = 1, .StageName = "Gate"}, {.WaveIndex = 4});
    hub->LogEvent("nothing_at_all");
    EXPECT_TRUE(log.Contains("Logged analytics event game_wave_heal: {\"game_level\":\"1-1. Gate\""));
    // An event without parameters is logged with the word null in place of an object.
    EXPECT_TRUE(log.Contains("Logged analytics event nothing_at_all: null"));
    EXPECT_TRUE(Posted("WaveHeal").empty());
    // The empty action makes sure that the nameless event was not posted as a record without an
    // action.
    EXPECT_TRUE(Posted("").empty());
}

// The battle's events fall in its busy frames: with the debug line off, one without a record makes nothing, and one
// with a record only the record, as before.
TEST_F(AnalyticsHub, WithTheDebugLineOffABattleEventMakesOnlyItsRecord) {
    // The stage and the wave are built before the count begins, so their own strings do not add to
    // it.
    const StageInfo stage{.ChapterCounter = 1, .StageCounter = 1, .StageName = "Gate"};
    const WaveInfo wave{.WaveIndex = 4, .PlayerLevel = 3};
    const int64_t before = AllocationCount();
    hub->LogWaveMilestone(stage, wave, {});
    hub->LogWaveHeal(stage, wave);
    hub->LogBattleRevive(stage, wave, true, 0);
    // The count is read straight after the three calls, as the log and record checks that follow
    // may allocate too.
    EXPECT_EQ(AllocationCount() - before, 0);
    // This event does have a record, so it stays outside the measured part.
    hub->LogGameAction(stage, wave, "SkillUp", "Bone Spear");
    EXPECT_FALSE(log.Contains("Logged analytics event"));
    const auto posted = Posted("GameAction");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->S1(), "SkillUp");
    EXPECT_EQ(posted[0]->S2(), "Bone Spear");
    EXPECT_EQ(posted[0]->S3(), "1-1. Gate");
    EXPECT_EQ(posted[0]->V2(), 4);
    EXPECT_EQ(posted[0]->V4(), 3);
}

// A skill-up at every level-up: on its way from the battle to the pipeline its record copies neither the ability's name
// nor the stage's once they are in the battle's record.
TEST_F(AnalyticsHub, ASkillUpsRecordCopiesNoTextOnItsWay) {
    const StageInfo stage{.ChapterCounter = 5, .StageCounter = 5, .StageName = "The Gate of Hell"};
    const WaveInfo wave{.WaveIndex = 4, .PlayerLevel = 12};
    // The stage's name has 16 characters and the ability's 20, more than the 15 that common
    // std::string implementations keep without an allocation. A copy of either would therefore
    // show up as another block.
    const std::string ability = "Sanguine Harvest III";
    const auto skillUp = [&] { BattleAnalyticsLog::LogGameAction({stage, wave, "SKILL_UP", ability}); };
    // The battle's log reaches the hub through the locator, so the hub has to be registered before
    // the first skill-up.
    CommonLocator::Register<IAnalyticsHubManager>(hub);
    // The first skill-up pays for whatever is allocated only once, such as growing a list; the
    // second is the one measured.
    skillUp();
    const int64_t before = AllocationCount();
    skillUp();
    // The difference is taken before Posted builds its list, which would otherwise be counted as
    // well.
    const int64_t blocks = AllocationCount() - before;
    const auto posted = Posted("GameAction");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1]->S1(), "SKILL_UP");
    EXPECT_EQ(posted[1]->S2(), "Sanguine Harvest III");
    EXPECT_EQ(posted[1]->S3(), "5-5. The Gate of Hell");
    EXPECT_EQ(posted[1]->Session(), "session");
    EXPECT_EQ(posted[1]->Vendor(), "device");
    EXPECT_EQ(posted[1]->V2(), 4);
    EXPECT_EQ(posted[1]->V4(), 12);
    // The battle's record with the stage's and the ability's names, the stage's full name, the record sent and its
    // entries.
    EXPECT_EQ(blocks, 5);
}

TEST_F(AnalyticsHub, ReportsTheEndOfABattleWithItsSkillsAndOutcome) {
    StageEndStats stats{.TotalXp = 120};
    // The skills are numbered in the order they are added. Level 6 is reported as ultimate and
    // level 2 is not, so the two entries cover both answers.
    stats.RosterSkills.Add("Bone Spear", 6);
    stats.RosterSkills.Add("Grave Mist", 2);
    hub->LogGameEnd({.ProgressMode = ProgressMode::Base,
                     .ChapterCounter = 2,
                     .StageCounter = 3,
                     .StageName = "Mire",
                     .UniqueBattleId = 99},
                    {.WaveIndex = 7, .PlayerLevel = 5}, stats, {}, 300, true, 0.5f);
    // V1 to V4 carry the battle's id, the wave's index, the total experience and the player's
    // level. The flag passed as true becomes "victory" in S2.
    const auto posted = Posted("GameEnd");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->Category(), "System");
    EXPECT_EQ(posted[0]->V1(), 99);
    EXPECT_EQ(posted[0]->V2(), 7);
    EXPECT_EQ(posted[0]->V3(), 120);
    EXPECT_EQ(posted[0]->V4(), 5);
    EXPECT_EQ(posted[0]->S1(), "base");
    EXPECT_EQ(posted[0]->S2(), "victory");
    EXPECT_EQ(posted[0]->S3(), "2-3. Mire");
    const std::string data = DataOf(posted[0]);
    // The rate is written as text with two decimals, so 0.5 becomes "0.50".
    EXPECT_THAT(data, HasSubstr("\"completion_rate\":\"0.50\""));
    EXPECT_THAT(data, HasSubstr("\"roster_skills\":{\"Skill1\":\"Bone Spear\",\"Skill2\":\"Grave Mist\"}"));
    EXPECT_THAT(data, HasSubstr("\"is_ultimate_level\":{\"Skill1\":true,\"Skill2\":false}"));
}

TEST_F(AnalyticsHub, WithoutAKnownUserStillPostsTheUserPropertiesAndLogsTheFailure) {
    // No user is known at this point. The properties and their record must come out all the same,
    // and only the setup of the user fails.
    hub->InitUserSpecificAnalytics({.InstallDay = DateTime(2026, 3, 4, 5, 6, 0),
                                    .MediaSource = "organic",
                                    .DaysSinceInstall = 10,
                                    .DaysPlayed = 4,
                                    .MaxLevelCompleted = 7,
                                    .PlayerLevel = 3});
    // The same moment is written in two ways: the user property keeps only the day, while the
    // record's S2 goes down to the minute.
    EXPECT_EQ(hub->UserProperties()["install_day"].AsString(), "2026-03-04");
    EXPECT_EQ(hub->UserProperties()["player_level"].AsString(), "3");
    const auto posted = Posted("UserProperties");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->V1(), 10);
    EXPECT_EQ(posted[0]->V4(), 3);
    EXPECT_EQ(posted[0]->S2(), "2026-03-04T05:06");
    EXPECT_TRUE(log.Contains("Failed to initialize the user for analytics"));
    // Without a user the wrapper has no header.
    EXPECT_FALSE(hub->Wrapper().Header());

    hub->LogUserLevelUp(4);
    // A level-up also renews the stored property, so it moves from "3" to "4" and does not wait
    // for another InitUserSpecificAnalytics.
    EXPECT_EQ(hub->UserProperties()["player_level"].AsString(), "4");
    ASSERT_EQ(Posted("LevelUp").size(), 1u);
    EXPECT_EQ(Posted("LevelUp")[0]->V4(), 4);
}

TEST_F(AnalyticsHub, NumbersInterfaceEventsAcrossScreens) {
    Log::SetOptions(std::vector<std::string>{"debug"});
    hub->LogUIEvent("MainState", "Main", ScreenType::Screen, ScreenCategory::Main, InteractionType::Load,
                    InteractionObject::Cancel_Button);
    // A second hub continues the first one's numbers, which shows that the counter does not belong
    // to a single hub.
    const auto other = Make<AnalyticsHubManager>();
    other->LogUIEvent("InboxViewController", "Inbox", ScreenType::Popup, ScreenCategory::Inbox, InteractionType::Click,
                      InteractionObject::Popup);
    std::vector<int> indices;
    for (const auto& line : log.Messages(Diagnostics::Severity::Info)) {
        const auto at = line.find("\"ui_index\":");
        // The searched key is 11 characters long with its quotes and colon, so the number begins
        // there; stoi stops at the first character that is no digit.
        if (at != std::string::npos) indices.push_back(std::stoi(line.substr(at + 11)));
    }
    ASSERT_EQ(indices.size(), 2u);
    // Only the step between the two is checked, because earlier tests in the same process may
    // already have raised the shared counter.
    EXPECT_EQ(indices[1], indices[0] + 1);
    EXPECT_TRUE(
        log.Contains("\"screen_type\":\"screen\",\"screen_category\":\"main\",\"interaction_type\":\"load\","
                     "\"interaction_object\":\"cancel_button\""));
    // The popup's text has a hyphen and so is not simply the enum's name in lower case.
    EXPECT_TRUE(log.Contains("\"screen_type\":\"pop-up\""));
}

// Checks the choice of loading type from the state the last start stored, the version it stored
// and the current version, which is "1.0" in each case. With no stored state it is a first start,
// whatever the stored version says. An unfinished start is a retry: a first one if no version was
// stored, a returning one if the version is the same. A different version such as "0.9" wins over
// both the retry and the normal return, and the old version marker counts as a changed version
// even beside "1.0".
TEST(AppLoadingType, FollowsWhatTheLastStartReached) {
    using enum AppLoadingTypeAnalyticsValue;
    using State = AppStartReachState;
    struct Case {
        State state;
        std::optional<std::string> last;
        AppLoadingTypeAnalyticsValue expected;
    };
    for (const auto& [state, last, expected] : std::vector<Case>{
             {State::None, "1.0", FirstAppStart},
             {State::OldVersionMarkerValue, "1.0", ReturningChangedVersion},
             {State::StartedAppStart, std::nullopt, FirstAppStartRetry},
             {State::StartedAppStart, "1.0", ReturningRetry},
             {State::StartedAppStart, "0.9", ReturningChangedVersion},
             {State::ReachedAppStartEnd, std::nullopt, Returning},
             {State::ReachedAppStartEnd, "1.0", Returning},
             {State::ReachedAppStartEnd, "0.9", ReturningChangedVersion},
         }) {
        // The case's state and version are added to the message, since a failure in a loop does
        // not show which row it belongs to.
        EXPECT_EQ(AppStartPersistedDataHelper::ComputeAppLoadingType(state, last, "1.0"), expected)
            << EnumName(state) << " " << last.value_or("none");
    }
}

// Plays three starts of the application in one process. A new tracker stands for a new process,
// and only the preferences connect one start to the next.
TEST_F(AnalyticsHub, AnInterruptedStartIsRetriedWithThePhasesItReached) {
    hub->InitLoadingTimeTracker();
    hub->LoadingTimesTracker()->Begin();
    EXPECT_EQ(hub->LoadingTimesTracker()->AppLoadingType(), AppLoadingTypeAnalyticsValue::FirstAppStart);
    // The stored state is 3 from Begin on and becomes 2 only in End. A start that breaks off
    // leaves the 3 behind, and the next Begin reads it as a retry.
    EXPECT_EQ(Preferences::GetInt(AppStartPersistedDataHelper::FirstAppStartKey), 3);
    // Begin stores an empty list, to which each finished phase is added for a later start to find.
    EXPECT_EQ(Preferences::GetString(AppStartPersistedDataHelper::PersistedReachedPhasesKey), "[]");
    hub->LoadingTimesTracker()->LogPhaseEnd("bootstrap");
    hub->LoadingTimesTracker()->LogPhaseEnd("consent_flow", "user_interaction");

    // The process dies here; the next start finds the two phases.
    hub->InitLoadingTimeTracker();
    hub->LoadingTimesTracker()->Begin();
    EXPECT_EQ(hub->LoadingTimesTracker()->AppLoadingType(), AppLoadingTypeAnalyticsValue::FirstAppStartRetry);
    hub->LoadingTimesTracker()->LogPhaseEnd("bootstrap");
    hub->LoadingTimesTracker()->LogPhaseEnd("login");
    const auto phases = Posted("AppLoadingTimes");
    ASSERT_EQ(phases.size(), 4u);
    // The second argument of LogPhaseEnd goes into S3.
    EXPECT_EQ(phases[1]->S3(), "user_interaction");
    // Records 0 and 1 belong to the first start, 2 and 3 to the second. The phases reached before
    // are sent with the first record of the retry only.
    EXPECT_THAT(DataOf(phases[2]), HasSubstr("\"previouslyReachedPhases\":[\"bootstrap\",\"consent_flow\"]"));
    EXPECT_THAT(DataOf(phases[3]), testing::Not(HasSubstr("previouslyReachedPhases")));
    EXPECT_EQ(phases[2]->V4(), static_cast<int>(AppLoadingTypeAnalyticsValue::FirstAppStartRetry));

    hub->LoadingTimesTracker()->End();
    // Once End has run, a further phase is ignored and the count stays at four.
    hub->LoadingTimesTracker()->LogPhaseEnd("too_late");
    EXPECT_EQ(Posted("AppLoadingTimes").size(), 4u);
    EXPECT_EQ(Posted("GameStarted").size(), 1u);
    EXPECT_EQ(Preferences::GetInt(AppStartPersistedDataHelper::FirstAppStartKey), 2);
    hub->InitLoadingTimeTracker();
    // The second start reached its end, so the third is a plain return although the first one had
    // broken off.
    hub->LoadingTimesTracker()->Begin();
    EXPECT_EQ(hub->LoadingTimesTracker()->AppLoadingType(), AppLoadingTypeAnalyticsValue::Returning);
}

}  // namespace
}  // namespace Tarnwick
