#include <gmock/gmock.h>

#include "DirectorFixture.h"
#include "battle/director/WaveManagers.h"
#include "battle/hud/Module.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/UnitStrategies.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "platform/assets/Tables.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "runtime/Format.h"
#include "ui/elements/Module.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick::DirectorTests {
namespace {

class CountingObjectiveLogic final : public IObjectiveLogic {
public:
    bool IsPlayerInRange(ObjectiveStats&) override { return false; }
    bool CanBeUpdated(ObjectiveStats&) override { return true; }
    void Start() override { ++starts; }
    void Update(IRunContext&, ObjectiveStats&, ObjectiveVisualComponent&, ObjectiveSpecialVisualComponent*) override {}
    void Finish() override { ++finishes; }

    int32_t starts = 0;
    int32_t finishes = 0;
};

class ObjectiveWaveTest : public DirectorFixture {
protected:
    ObjectiveWaveTest() {
        RegisterObjectiveDefinitions();
        wave = AddWave<ObjectiveWaveDefinition>(30);
        wave->Enemies = {Spawn(imp)};
        wave->SpawnSpeed = 1000;
        AddWave<RegularWaveDefinition>(30);
        StartBattle();
    }

    Entity AddObjective(bool hidden) {
        const auto definition = tables.Add<ObjectiveDefinition>(nextObjective++, "Reach");
        definition->Condition = Make<ReachObjectiveCondition>();
        definition->HideInHUD = hidden;
        const Entity objective = manager.CreateEntity();
        objective.Add(PlacementComponent{{2, 0, 2}, Vector3::Forward});
        objective.Add(ObjectiveComponent{Make<ObjectiveStats>(definition), logic});
        return objective;
    }

    int64_t imp = EnemyKind("Imp");
    Ref<ObjectiveWaveDefinition> wave;
    Ref<CountingObjectiveLogic> logic = Make<CountingObjectiveLogic>();
    int64_t nextObjective = 500;
};

TEST_F(ObjectiveWaveTest, TheBriefingLeadsIntoTheWaveWhichEndsWithItsLastShownObjective) {
    RunFrames(2);
    EXPECT_TRUE(IsIn<DirectorObjectiveMessageState>());
    RunSeconds(0.2f);
    ASSERT_TRUE(IsIn<DirectorObjectiveState>());
    EXPECT_FALSE(director->Paused);
    EXPECT_EQ(session->pauses, 0);
    const auto& manager = *registry.Resolve<IObjectiveWaveManager>();
    EXPECT_TRUE(manager.IsWaveInProgress());
    EXPECT_EQ(manager.Definition(), wave);
    EXPECT_EQ(hud->waveStarts.back(), std::pair(0, EnemyWaveType::Objective));

    const Entity shown = AddObjective(false);
    const Entity hidden = AddObjective(true);
    EXPECT_EQ(logic->starts, 2);
    EXPECT_EQ(shown.Get<CameraVisibilityComponent>().Type, CameraVisibilityComponent::EntityType::Objective);
    RunFrames(1);
    EXPECT_FALSE(LivingEnemies().empty());

    shown.Remove<ObjectiveComponent>();
    RunSeconds(0.5f);
    EXPECT_TRUE(IsIn<DirectorObjectiveState>());
    RunSeconds(0.6f);
    // The hidden objective did not hold the wave open; it is finished with the wave.
    EXPECT_FALSE(hidden.Has<ObjectiveComponent>());
    EXPECT_EQ(logic->finishes, 1);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
    EXPECT_EQ(Record().currentStageWaveIndex, 1);
    for (const Entity enemy : LivingEnemies()) {
        EXPECT_TRUE(!enemy.Has<DyingComponent>() || !enemy.Get<DyingComponent>().generateLoot);
    }
}

TEST_F(ObjectiveWaveTest, TheLastWaveOfTheListEndsTheBattleWhenItsTimeIsUpWithObjectivesOpen) {
    configuration->Enemies->StageWaves.pop_back();
    RunSeconds(0.5f);
    ASSERT_TRUE(IsIn<DirectorObjectiveState>());
    AddObjective(false);
    RunSeconds(30);
    EXPECT_TRUE(IsIn<DirectorFinalizingState>());
}

TEST_F(ObjectiveWaveTest, TheWavesDropsComeInOneBatchWithoutChangingTheStagesDefinition) {
    const auto drop = Make<TriggerDrop>();
    const auto next = Make<ObjectiveWaveDefinition>();
    next->Duration = 30;
    next->SpawnObjectiveAction = {drop};
    configuration->Enemies->StageWaves.insert(configuration->Enemies->StageWaves.begin() + 1, next);
    RunSeconds(0.5f);
    ASSERT_TRUE(IsIn<DirectorObjectiveState>());
    AddObjective(false).Remove<ObjectiveComponent>();
    RunSeconds(2.5f);
    ASSERT_TRUE(IsIn<DirectorObjectiveState>());
    EXPECT_EQ(Record().currentStageWaveIndex, 1);
    // The wave's start action has no objective to drop at.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_FALSE(drop->SingleDrop);
}

TEST_F(ObjectiveWaveTest, AMarkedGroupArrivesAsTheBannerOfItsMarkEnds) {
    const auto group = Group(imp, 3, 5);
    group->MarkAsBigWave = true;
    wave->EliteEnemies = {group};
    RunSeconds(0.5f);
    ASSERT_TRUE(IsIn<DirectorObjectiveState>());
    AddObjective(false);
    const size_t opening = LivingEnemies().size();

    RunSeconds(5.1f - Record().waveTime);
    EXPECT_THAT(hud->announced, testing::ElementsAre("UI/States/Battle/Announcement/BigWaveAnnouncement"));
    RunSeconds(2.8f);
    EXPECT_EQ(LivingEnemies().size(), opening);
    RunSeconds(0.3f);
    EXPECT_EQ(LivingEnemies().size(), opening + 3);
}

TEST_F(ObjectiveWaveTest, TheGamesObjectiveWavesSayTheGuardiansAwakeOnceWhenTheyComeAndNeverElse) {
    // The game's own waves, played in a row with the fixture's demons in place of theirs, each with an objective left
    // open until its guardians would have come.
    RegisterGameDefinitions();
    const int64_t guard = EnemyKind("Guard");
    std::vector<std::pair<std::string, Ref<ObjectiveWaveDefinition>>> played;
    configuration->Enemies->StageWaves.clear();
    for (const auto& setup : Tables::ReadRows<StageEnemiesDefinition>()) {
        for (size_t i = 0; i < setup->StageWaves.size(); ++i) {
            const auto game = As<ObjectiveWaveDefinition>(setup->StageWaves[i]);
            if (!game) continue;
            const auto wave = AddWave<ObjectiveWaveDefinition>(game->Duration);
            wave->Enemies = {Spawn(imp)};
            wave->SpawnSpeed = 1000;
            wave->IsTimeLimited = game->IsTimeLimited;
            wave->Announcements = game->Announcements;
            wave->GuardianEnemies.assign(game->GuardianEnemies.size(), Spawn(guard));
            played.emplace_back(Format("{0} wave {1}", setup->Name, i + 1), wave);
        }
    }
    ASSERT_FALSE(played.empty());
    AddWave<RegularWaveDefinition>(30);

    for (const auto& [name, wave] : played) {
        RunSeconds(0.5f);
        ASSERT_TRUE(IsIn<DirectorObjectiveState>()) << name;
        const Entity objective = AddObjective(false);
        hud->announced.clear();
        RunSeconds(wave->Duration + MarkAnnouncementLead + 0.5f - Record().waveTime);
        const auto banners = std::ranges::count(hud->announced, ObjectiveGuardianAnnouncement().DescriptionText);
        const auto guards = std::ranges::count_if(LivingEnemies(), [&](const Entity enemy) {
            return enemy.Get<EnemyBehaviourComponent>().stats->Id == guard && !enemy.Has<DyingComponent>();
        });
        const bool guarded = wave->IsTimeLimited && !wave->GuardianEnemies.empty();
        EXPECT_EQ(banners, guarded ? 1 : 0) << name;
        EXPECT_EQ(guards > 0, guarded) << name;
        objective.Remove<ObjectiveComponent>();
        RunSeconds(1.5f);
    }
}

class ObjectiveBriefingTest : public DirectorFixture {
protected:
    /// The objective wave spawns, by its second action, two objectives that tell their tasks.
    explicit ObjectiveBriefingTest(bool tellsTasks = false, bool timeLimited = false) {
        RegisterToolkit();
        RegisterInterfaceElements();
        RegisterBattleHud();
        panel = SteppedWorld::Spawn(R"(
Briefing:
  active: false
  MessageOverrideUIModule: {ContinueButton: Continue, message: Text}
  /Text(Text): {}
  /Continue(GreenButton): {}
)")
                    ->GetComponent<MessageOverrideUIModule>();
        hud->modules.push_back(panel);
        const auto wave = AddWave<ObjectiveWaveDefinition>(30);
        wave->IsTimeLimited = timeLimited;
        if (timeLimited) wave->GuardianEnemies = {Spawn(EnemyKind("Guard"))};
        if (tellsTasks) {
            const auto spawns = Make<TriggerSpawnObjective>();
            spawns->Objectives = {Objective(700, "Objective/Description/SoulAltar"),
                                  Objective(701, "Objective/Description/BonePit")};
            wave->SpawnObjectiveAction = {Make<TriggerSpawnObjective>(), spawns};
        }
        AddWave<RegularWaveDefinition>(30);
        StartBattle();
    }

    TriggerSpawnObjective::Spawn Objective(int64_t id, std::string description) {
        const auto definition = tables.Add<ObjectiveDefinition>(id, "Altar");
        definition->Condition = Make<ReachObjectiveCondition>();
        definition->WaveDescription = std::move(description);
        TriggerSpawnObjective::Spawn spawn;
        spawn.Objective = id;
        return spawn;
    }

    Ref<MessageOverrideUIModule> panel;
};

class ObjectiveCaptionTest : public ObjectiveBriefingTest {
protected:
    ObjectiveCaptionTest() : ObjectiveBriefingTest(true) {}
};

TEST_F(ObjectiveCaptionTest, ThePanelTellsTheTaskOfTheFirstObjectiveThatTheWaveSpawns) {
    RunFrames(2);
    ASSERT_TRUE(IsIn<DirectorObjectiveMessageState>());
    const auto text = panel->GetSceneObject()->FindInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(text);
    // With no texts loaded, a text shows as its key.
    EXPECT_EQ(text->GetText(), "Objective/Description/SoulAltar");
}

class TimeLimitedBriefingTest : public ObjectiveBriefingTest {
protected:
    TimeLimitedBriefingTest() : ObjectiveBriefingTest(false, true) {}
};

// The clock of a time-limited wave shows the whole of its time while the briefing waits, where it showed what the wave
// before had left, "00:00": with objectives that have no time limit, the wait for its guardians.
TEST_F(TimeLimitedBriefingTest, TheWavesClockShowsAllItsTimeUntilThePlayerGoesOn) {
    RunFrames(2);
    ASSERT_TRUE(IsIn<DirectorObjectiveMessageState>());
    EXPECT_EQ(hud->objectiveTimes, std::vector<float>{30});
}

/// Chapter 3's lost soul in small: a time-limited wave whose guardians awaken at 12 s, with a reach objective that
/// fades at 20 s, or one that waits for the hero. The objectives module shows the clock or the count.
class ObjectiveClockTest : public DirectorFixture {
protected:
    explicit ObjectiveClockTest(float timeLimit) {
        RegisterToolkit();
        RegisterInterfaceElements();
        RegisterBattleHud();
        module = SteppedWorld::Spawn(R"(
Objectives:
  active: false
  ObjectivesOverrideUIModule: {objectivesCounter: Count/Amount, timeCounter: Time/Amount, objectiveSliders: [Slider]}
  /Slider: {ObjectiveSliderVisual: {}}
  /Count:
    /Amount(Text): {}
  /Time:
    /Amount(Text): {}
)")
                     ->GetComponent<ObjectivesOverrideUIModule>();
        hud->modules.push_back(module);
        definition = tables.Add<ObjectiveDefinition>(700, "Soul");
        const auto condition = Make<ReachObjectiveCondition>();
        condition->TimeLimit = timeLimit;
        definition->Condition = condition;
        const auto wave = AddWave<ObjectiveWaveDefinition>(12);
        wave->IsTimeLimited = true;
        wave->GuardianEnemies = {Spawn(EnemyKind("Guard"))};
        const auto spawns = Make<TriggerSpawnObjective>();
        TriggerSpawnObjective::Spawn spawn;
        spawn.Objective = 700;
        spawns->Objectives = {spawn};
        wave->SpawnObjectiveAction = {spawns};
        AddWave<RegularWaveDefinition>(30);
        StartBattle();
        RunFrames(2);
    }

    /// The briefing goes on by itself without its panel; the objective comes out and is shown from its first update,
    /// as its logic has it.
    Ref<ObjectiveStats> GoOn() {
        RunSeconds(0.2f);
        EXPECT_TRUE(IsIn<DirectorObjectiveState>());
        shownAt = Record().waveTime;
        const Entity objective = manager.CreateEntity();
        objective.Add(PlacementComponent{{2, 0, 2}, Vector3::Forward});
        const auto stats = Make<ObjectiveStats>(definition);
        stats->ShowTime = world.Scheduler.TotalTime();
        objective.Add(ObjectiveComponent{stats, Make<CountingObjectiveLogic>()});
        return stats;
    }

    /// The counter that shows: the clock's text, or the count's.
    std::string Shown() const {
        const auto time = module->GetTransform()->Find("Time");
        return time->GetSceneObject()->IsActiveSelf() ? Format("clock {0}", hud->objectiveTimes.back()) : "count";
    }

    Ref<ObjectivesOverrideUIModule> module;
    Ref<ObjectiveDefinition> definition;
    float shownAt = 0;
};

class DeadlineClockTest : public ObjectiveClockTest {
protected:
    DeadlineClockTest() : ObjectiveClockTest(20) {}
};

class GuardianClockTest : public ObjectiveClockTest {
protected:
    GuardianClockTest() : ObjectiveClockTest(0) {}
};

// The clock counts the soul's 20 s, where it counted the guardians' 12 s and stood at "00:00" from 12 s while the soul
// could still be reached; it stands at nought once the soul has faded.
TEST_F(DeadlineClockTest, CountsTheTimeThatTheTaskHasLeftPastTheGuardiansCall) {
    ASSERT_TRUE(IsIn<DirectorObjectiveMessageState>());
    EXPECT_EQ(Shown(), "clock 20");
    const auto soul = GoOn();
    for (const float at : {5.0f, 13.0f, 18.0f}) {
        RunSeconds(at - Record().waveTime);
        ASSERT_TRUE(IsIn<DirectorObjectiveState>()) << at;
        EXPECT_NEAR(hud->objectiveTimes.back(), 20 - (at - shownAt), 0.05f) << at;
        EXPECT_EQ(Shown().substr(0, 5), "clock") << at;
    }
    soul->State = ObjectiveState::Completed;
    RunFrames(1);
    EXPECT_EQ(Shown(), "clock 0");
}

// A task without a deadline: the clock counts to the guardians' call, and once they have come it gives way to the
// objectives' count, where it stood at "00:00" for as long as the task went on.
TEST_F(GuardianClockTest, CountsToTheGuardiansAndThenGivesWayToTheCount) {
    EXPECT_EQ(Shown(), "clock 12");
    GoOn();
    RunSeconds(5 - Record().waveTime);
    EXPECT_NEAR(hud->objectiveTimes.back(), 7, 0.05f);
    RunSeconds(13 - Record().waveTime);
    EXPECT_EQ(Shown(), "count");
}

TEST_F(ObjectiveBriefingTest, ThePanelWaitsWithTheBattlePausedUntilThePlayerContinues) {
    RunFrames(2);
    ASSERT_TRUE(IsIn<DirectorObjectiveMessageState>());
    EXPECT_FALSE(panel->GetSceneObject()->IsActiveSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(panel->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(session->pauses, 1);
    EXPECT_TRUE(director->Paused);
    RunSeconds(5);
    EXPECT_TRUE(IsIn<DirectorObjectiveMessageState>());

    panel->ContinueButton->Click();
    EXPECT_TRUE(IsIn<DirectorObjectiveState>());
    EXPECT_EQ(session->pauses, 0);
    EXPECT_FALSE(director->Paused);
    RunFrames(2);
    EXPECT_FALSE(panel->GetSceneObject()->IsActiveSelf());
    // A second tap finds no listener left.
    panel->ContinueButton->Click();
    EXPECT_TRUE(IsIn<DirectorObjectiveState>());
}

}  // namespace
}  // namespace Tarnwick::DirectorTests
