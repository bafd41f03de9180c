/*
 * Plays short scripted battles through the director and checks which state it enters next for
 * pauses, kill targets, heists, gold rushes, minigames and endless lists. A test first builds its
 * waves and configuration, then calls StartBattle, then steps time in seconds or frames and reads
 * the record, the state's type and what the fake hud gathered. Waves and settings come before
 * StartBattle because the state objects counted right after it are expected to last the whole
 * battle. Kills, experience, gold and deaths are mostly written straight into the components, so a
 * wave's end depends on the director's rules and not on how a fight goes.
 */
#include <gmock/gmock.h>

#include "DirectorFixture.h"
#include "battle/director/WaveManagers.h"
#include "battle/hud/Module.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitReactions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "runtime/Errors.h"
#include "ui/elements/Module.h"

namespace Tarnwick::DirectorTests {
namespace {

using testing::ElementsAre;

// Adds to the shared fixture the steps that several wave kinds need: finishing a cleared field,
// naming the current state in failure messages, and counting kills.
class WaveKindTest : public DirectorFixture {
protected:
    /// Clears the field and runs the pre-pause's count, loot and delays.
    void FinishPrePause() {
        // Enemies go first because the delays that follow are meant to run on an empty field; the
        // half second on top carries the clock safely past the sum of both delays.
        KillAllEnemies();
        RunSeconds(DirectorPrePauseState::WAVE_FINISHED_DELAY + DirectorPrePauseState::LOOT_FINISHED_DELAY + 0.5f);
    }
    std::string StateName() const {
        const ADirectorState& state = *Record().State;
        return Detail::ShortNameOf(typeid(state));
    }
    // Raises only the hero's counter and removes no enemy, so a test can reach a kill target at an
    // exact frame while demons still stand.
    void AddKills(int32_t kills) { playerLookup->Progression().kills += kills; }

    int64_t imp = EnemyKind("Imp");
};

// The first wave lasts 3 s, so running 3 s lands in the pre-pause, where nothing may be left in
// the spawn queue. The pause then holds until its resume event, whatever time passes.
TEST_F(WaveKindTest, APauseWaveShowsTheWindowAndTheNextWaveFollowsItsContinue) {
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp)};
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(30)->Enemies = {Spawn(imp)};
    StartBattle();
    RunSeconds(3);
    EXPECT_TRUE(IsIn<DirectorPrePauseState>());
    EXPECT_TRUE(Record().enemiesToSpawn.empty());

    FinishPrePause();
    ASSERT_TRUE(IsIn<DirectorPauseState>());
    EXPECT_THAT(hud->wavePauses, ElementsAre(1));
    EXPECT_EQ(session->pauses, 1);
    // Time alone must not end the pause: five more seconds leave it standing, and only the resume
    // event below releases it.
    RunSeconds(5);
    EXPECT_TRUE(IsIn<DirectorPauseState>());
    // The window's heal fills the hero up; this hero has no effects to show it with, which is warned of.
    Player().Get<HealthComponent>().health = 10;
    Await(events->WavePauseHeal());
    EXPECT_EQ(Player().Get<HealthComponent>().health, 100);
    EXPECT_THAT(diagnostics.Warnings(), ElementsAre(testing::HasSubstr("There are no effects on player.")));

    Await(events->WavePauseResumed());
    EXPECT_EQ(session->pauses, 0);
    // The event lowers the session's pause count at once, but the director gets one frame in which
    // to change its state.
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
    // The pause takes no number of its own: the wave after it is third in the list, yet its index
    // is 1, and the hud is told of waves 0 and 1 only.
    EXPECT_EQ(Record().aggregatedWaveIndex, 1);
    EXPECT_THAT(hud->waveStarts,
                ElementsAre(std::pair{0, EnemyWaveType::Regular}, std::pair{1, EnemyWaveType::Regular}));
}

// The director keeps its states for the battle; a state entered again must start as a new one would.
TEST_F(WaveKindTest, AStateEnteredAgainIsTheKeptObjectAndBeginsAsANewOne) {
    // The lengths place the checks: 31.05 s is just inside the second wave, 32.05 s just inside
    // the third, and 72.05 s just past the third's end, in the pre-pause.
    for (const float duration : {31.0f, 1.0f, 40.0f}) AddWave<RegularWaveDefinition>(duration)->Enemies = {Spawn(imp)};
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp)};
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(30)->Enemies = {Spawn(imp)};
    StartBattle();
    // Taken straight after the start, so a state made later in the battle would raise the count
    // and fail the comparison at the end.
    const size_t madeAhead = director->KeptStateCount();
    const ADirectorState* first = Record().State.Get();
    RunSeconds(31.05f);
    // The next wave began within the first one's call, so it is another object; the third finds the first free.
    const ADirectorState* second = Record().State.Get();
    EXPECT_NE(second, first);
    RunSeconds(1);
    EXPECT_EQ(Record().State.Get(), first);
    RunSeconds(40);
    // Only the waves of 31 s and 40 s are long enough to reach the mark of 30. They share one
    // state object, so a mark remembered from its first use would lose the second entry.
    EXPECT_THAT(hud->milestones, ElementsAre(30, 30));

    // Filled in the order pre-pause, pause, pre-pause, pause, so entries 0 and 2 are one kind of
    // state and entries 1 and 3 the other.
    std::vector<const ADirectorState*> visits;
    for (int pause = 0; pause < 2; ++pause) {
        ASSERT_TRUE(IsIn<DirectorPrePauseState>());
        visits.push_back(Record().State.Get());
        FinishPrePause();
        ASSERT_TRUE(IsIn<DirectorPauseState>());
        visits.push_back(Record().State.Get());
        // Each window waits for its own continue.
        RunSeconds(2);
        EXPECT_TRUE(IsIn<DirectorPauseState>());
        Await(events->WavePauseResumed());
        RunFrames(1);
        ASSERT_TRUE(IsIn<DirectorRegularState>());
        // After the first pause this uses up the 3 s wave and brings the next pre-pause for the
        // loop's second turn; after the second pause it only runs into the 30 s wave.
        RunSeconds(3);
    }
    EXPECT_EQ(visits[2], visits[0]);
    EXPECT_EQ(visits[3], visits[1]);
    // The numbers count pauses, not places in the list, where these two waves stand at 3 and 5.
    EXPECT_THAT(hud->wavePauses, ElementsAre(1, 2));
    // Every state that the battle entered was made before it began.
    EXPECT_EQ(director->KeptStateCount(), madeAhead);
}

// With the level already at the table's maximum of 3, the 5 points and the elite ability still
// pending could never be used up, so waiting for them would hold the battle in the pre-pause for
// good.
TEST_F(WaveKindTest, AtTheHighestLevelThePauseDoesNotWaitForExperienceThatCannotBeTaken) {
    const auto table = Make<StageXpDefinition>();
    table->MaxLevel = 3;
    table->XpToNextLevel = {10, 20};
    configuration->XpTable = table;
    AddWave<RegularWaveDefinition>(3);
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    ProgressionStateComponent& progression = playerLookup->Progression();
    progression.level = 3;
    progression.xpToAdd = 5;
    progression.eliteAbilitiesToAdd = 1;
    RunSeconds(3);
    FinishPrePause();
    EXPECT_TRUE(IsIn<DirectorPauseState>());
}

// The counterpart of the test above: here the pending points can still be taken, so the pre-pause
// outlasts its usual delays until they are gone.
TEST_F(WaveKindTest, BelowTheHighestLevelPendingExperienceHoldsThePause) {
    AddWave<RegularWaveDefinition>(3);
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    playerLookup->Progression().xpToAdd = 5;
    RunSeconds(3);
    FinishPrePause();
    EXPECT_TRUE(IsIn<DirectorPrePauseState>());
    playerLookup->Progression().xpToAdd = 0;
    // Once the experience is cleared only the loot delay has to pass; the delay after the wave's
    // end has already run and is not repeated.
    RunSeconds(DirectorPrePauseState::LOOT_FINISHED_DELAY + 0.1f);
    EXPECT_TRUE(IsIn<DirectorPauseState>());
}

// Neighbouring kill waves form one stretch whose target is summed at its start, 5 + 3 = 8. Five
// kills move on to the second wave within the same kind of state, and the eighth leaves the
// stretch.
TEST_F(WaveKindTest, AKillThemAllWaveEndsOnItsKillsAndTheStretchKeepsItsTarget) {
    const auto first = AddWave<KillAllWaveDefinition>(0);
    first->KillAmount = 5;
    first->Enemies = {Spawn(imp)};
    first->MinEnemies = 2;
    first->SpawnSpeed = 1000;
    const auto second = AddWave<KillAllWaveDefinition>(0);
    second->KillAmount = 3;
    second->Enemies = {Spawn(imp)};
    second->SpawnSpeed = 1000;
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    const size_t madeAhead = director->KeptStateCount();
    ASSERT_TRUE(IsIn<DirectorKillThemAllState>());
    EXPECT_EQ(Record().totalWantedKills, 8);
    EXPECT_EQ(Record().aggregatedWaveKillsAmount, 8);

    AddKills(5);
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorKillThemAllState>());
    EXPECT_EQ(Record().currentStageWaveIndex, 1);
    AddKills(3);
    RunFrames(2);
    EXPECT_TRUE(IsIn<DirectorRegularState>()) << StateName() << " " << Record().currentStageWaveIndex;
    // Every state that the battle entered was made before it began.
    EXPECT_EQ(director->KeptStateCount(), madeAhead);
}

// Clearing the field adds nothing to the kill counter, so the wave must replace its dead to stay
// winnable. Two clearings with frames between them need at least two spawns, and the wave still
// ends only when two kills are counted.
TEST_F(WaveKindTest, AKillThemAllWaveGoesOnSpawningWhenItsEnemiesDiedWithoutCountingAsKills) {
    const auto wave = AddWave<KillAllWaveDefinition>(0);
    wave->KillAmount = 2;
    wave->Enemies = {Spawn(imp)};
    wave->MinEnemies = 1;
    wave->SpawnSpeed = 1000;
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    KillAllEnemies();
    RunFrames(2);
    KillAllEnemies();
    RunFrames(2);
    EXPECT_GE(director->EnemiesSpawned, 2);
    EXPECT_FALSE(LivingEnemies().empty());

    AddKills(2);
    RunFrames(2);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
}

// Here the guardians' mark brings neither a banner nor a wait.
TEST_F(WaveKindTest, AKillThemAllWavesEliteComesAsItsBannerEndsAndItsGuardiansAtTheirTime) {
    const auto wave = AddWave<KillAllWaveDefinition>(0);
    // A target of 100 kills, which nothing here approaches, keeps the wave open while the timed
    // groups arrive.
    wave->KillAmount = 100;
    const auto guardians = Group(imp, 2, 5);
    guardians->MarkAsObjectiveGuardian = true;
    const auto elite = Group(imp, 1, 5);
    elite->MarkAsElite = true;
    wave->EliteEnemies = {guardians, elite};
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    ASSERT_TRUE(IsIn<DirectorKillThemAllState>());

    // The start has already used some of the wave's time, so that is subtracted to stop at 5.2 s
    // exactly. The guardians due at 5 s are then present, while the elite of the same time is
    // still behind its banner.
    RunSeconds(5.2f - Record().waveTime);
    EXPECT_EQ(LivingEnemies().size(), 2u);
    EXPECT_THAT(hud->announced, ElementsAre("UI/States/Battle/Announcement/EliteWaveAnnouncement"));
    // The clock now reads 7.9 s and the elite is still missing; at 8.2 s it has come, which puts
    // its arrival about 3 s after its set time.
    RunSeconds(2.7f);
    EXPECT_EQ(LivingEnemies().size(), 2u);
    RunSeconds(0.3f);
    EXPECT_EQ(LivingEnemies().size(), 3u);
    EXPECT_EQ(hud->announced.size(), 1u);
}

// The heist flag is set by hand while a regular wave runs. The death must follow the wave in
// progress, not the flag, so the hud hears of it and the director pauses.
TEST_F(WaveKindTest, AfterAHeistTheHeroDiesInAnotherWaveAsAnywhereElse) {
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    Record().heistBattle = true;
    // Taking the health component away stands for death; the tests break safes in the same way.
    Player().Remove<HealthComponent>();
    RunFrames(1);
    EXPECT_EQ(hud->playerDeaths, 1);
    EXPECT_TRUE(director->Paused);
}

TEST_F(WaveKindTest, AHeistEndsWhenEverySafeIsBroken) {
    const auto safe = tables.Add<DestructibleDefinition>(900, "Safe");
    const auto heist = AddWave<HeistWaveDefinition>(60);
    heist->SafeDefinition = safe->Id;
    heist->NumberOfSafes = 2;
    heist->SafeHealthMultiplier = 1;
    StartBattle();
    const size_t madeAhead = director->KeptStateCount();
    ASSERT_TRUE(IsIn<DirectorHeistState>());
    // The arena has no heist spots.
    EXPECT_EQ(TakeErrors().size(), 2u);
    const auto& safes = manager.GetListFor<DestructibleBehaviourComponent>().EntityIds();
    ASSERT_EQ(safes.size(), 2u);
    // Both entities are fetched before either breaks, because the list is held by reference and
    // may change once a safe is gone.
    const Entity firstSafe = manager.GetEntity(safes[0]);
    const Entity secondSafe = manager.GetEntity(safes[1]);
    firstSafe.Remove<HealthComponent>();
    RunFrames(1);
    // One broken safe of two is not enough; the heist goes on until the second breaks, long before
    // its 60 s are over.
    EXPECT_TRUE(IsIn<DirectorHeistState>());
    secondSafe.Remove<HealthComponent>();
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorPostHeistState>());
    RunSeconds(1.1f);
    EXPECT_TRUE(IsIn<DirectorFinalizingState>());
    // The finalizing state needs the same cleared field and delays as a pre-pause, so the helper
    // serves here too, and the battle then ends as a victory.
    FinishPrePause();
    ASSERT_EQ(hud->gameOvers.size(), 1u);
    EXPECT_TRUE(hud->gameOvers[0]->Victory);
    // Every state that the battle entered was made before it began.
    EXPECT_EQ(director->KeptStateCount(), madeAhead);
}

TEST_F(WaveKindTest, TheGoldRushFollowsTheLastWaveAndEndsWhenTheCapIsReached) {
    configuration->GoldRushOnEnd = true;
    configuration->GoldCapPerStage = 50;
    configuration->GoldRushGoldCap = 100;
    configuration->GoldRushDropRangeMultiplier = 2;
    configuration->GoldRushGoldDropSettings.MapDropLimit = 7;
    configuration->GoldRushGoldDropSettings.Thresholds = {{.Threshold = 5}, {.Threshold = 25}};
    configuration->GoldRushEnemies = Make<StageEnemiesDefinition>();
    AddWave<RegularWaveDefinition>(3);
    // The bonus round goes into a list of its own, not the stage's. That is why the wave index
    // below is 0 again although a regular wave came before.
    const auto bonusRound = AddWave<GoldRushWaveDefinition>(60, &configuration->GoldRushEnemies->StageWaves);
    bonusRound->Enemies = {Spawn(imp)};
    bonusRound->AllowedDrops = {DropType::GoldDrop};
    const int64_t ghoul = EnemyKind("Ghoul");
    StartBattle();
    const size_t madeAhead = director->KeptStateCount();
    playerLookup->Stats()->InteractionRange = 3;
    RunSeconds(3);
    EXPECT_TRUE(IsIn<DirectorPrePauseState>());
    EXPECT_TRUE(Record().eligibleAfterBattle);
    FinishPrePause();
    // The stage lists no pause wave, yet a pause opens between its last wave and the bonus round
    // and needs its own continue.
    ASSERT_TRUE(IsIn<DirectorPauseState>());
    Await(events->WavePauseResumed());
    RunFrames(1);
    ASSERT_TRUE(IsIn<DirectorGoldRushState>());
    EXPECT_TRUE(Record().afterBattle);
    EXPECT_EQ(Record().currentStageWaveIndex, 0);
    // The round starts with its own cap of 100, not the stage's 50, and the interaction range
    // doubles from 3 to 6 by the multiplier.
    EXPECT_EQ(playerLookup->Progression().remainingGold, 100);
    EXPECT_EQ(playerLookup->Stats()->InteractionRange, 6);
    EXPECT_EQ(Player().Get<GoldRushStateComponent>()->Wave, 0);
    // The round gathers its gold afresh into pools of its own sizes.
    const DropPoolState& goldPool = Player().Get<DropPoolsStateComponent>()->goldPool;
    EXPECT_EQ(goldPool.mapLimit, 7);
    ASSERT_EQ(goldPool.settings.size(), 2u);
    EXPECT_EQ(goldPool.settings[1].first, 25);
    EXPECT_EQ(goldPool.pools, std::vector<float>(2, 0));
    // Every kind of demon, one that the bonus round brings and one that it does not, now leaves only its drops.
    for (const int64_t kind : {imp, ghoul}) {
        const Entity dying = manager.CreateEntity();
        EXPECT_TRUE(UnitReactions::React(&(*statsCache->Enemies.Find(kind))->ReactionsOnDeath, dying, Player()));
        ASSERT_TRUE(dying.Has<LimitLootComponent>()) << kind;
        EXPECT_EQ(dying.Get<LimitLootComponent>().allowedLoot, DropTypeSet({DropType::GoldDrop}));
    }

    // The remaining gold counts down from the cap, so zero means the cap is reached, and the round
    // ends on the next frame with most of its 60 s unused.
    playerLookup->Progression().remainingGold = 0;
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorPostGoldRushState>());
    EXPECT_TRUE(LivingEnemies().empty() || LivingEnemies().front().Has<DyingComponent>());
    RunSeconds(1.1f);
    EXPECT_TRUE(IsIn<DirectorFinalizingState>());
    FinishPrePause();
    ASSERT_EQ(hud->gameOvers.size(), 1u);
    EXPECT_TRUE(hud->gameOvers[0]->Victory);
    // Every state that the battle entered was made before it began.
    EXPECT_EQ(director->KeptStateCount(), madeAhead);
}

TEST_F(WaveKindTest, AGoldRushInTheMiddleOfAStageCountsItsTimeAndTakesItsTimerAwayWhenItsTimeIsUp) {
    // The scene text below names a label and a hud module, so their types are registered before it
    // is spawned.
    RegisterToolkit();
    RegisterInterfaceElements();
    RegisterBattleHud();
    const auto panel = SteppedWorld::Spawn(R"(
GoldRush:
  active: false
  GoldRushOverrideUIModule: {goldWavePanel: Panel, goldWaveElapsedTimeValue: Panel/Time}
  /Panel:
    /Time(Text): {text: "00:00"}
)")
                           ->GetComponent<GoldRushOverrideUIModule>();
    hud->modules.push_back(panel);
    configuration->GoldCapPerStage = 1000;
    configuration->GoldRushGoldCap = 1000;
    AddWave<GoldRushWaveDefinition>(3)->Enemies = {Spawn(imp)};
    AddWave<RegularWaveDefinition>(30)->Enemies = {Spawn(imp)};
    StartBattle();
    ASSERT_TRUE(IsIn<DirectorGoldRushState>()) << StateName();
    RunSeconds(2.2f);
    const auto time = panel->GetSceneObject()->FindInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(time);
    EXPECT_TRUE(panel->GetSceneObject()->IsActiveSelf());
    // The label shows whole seconds gone by: 2.2 s reads as 00:02, where a countdown from 3 s
    // would show less than one.
    EXPECT_EQ(time->GetText(), "00:02");

    // This brings the total to 3.2 s, past the wave's 3 s, so the regular wave has begun and the
    // panel must be hidden again.
    RunSeconds(1);
    ASSERT_TRUE(IsIn<DirectorRegularState>()) << StateName();
    EXPECT_FALSE(panel->GetSceneObject()->IsActiveSelf());
}

TEST_F(WaveKindTest, ADeadHeroAfterTheGoldRushGoesStraightToTheEndMinigame) {
    configuration->GoldRushOnEnd = true;
    configuration->EndMinigameSettings = Make<DummyMinigameSettings>();
    configuration->GoldRushEnemies = Make<StageEnemiesDefinition>();
    AddWave<RegularWaveDefinition>(30);
    AddWave<GoldRushWaveDefinition>(60, &configuration->GoldRushEnemies->StageWaves);
    StartBattle();
    // Marks the bonus stretch as reached without playing up to it. The hero's death then leads to
    // the post-rush state, and the minigame still counts the battle as won.
    Record().afterBattle = true;
    Player().Remove<HealthComponent>();
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorPostGoldRushState>());
    RunSeconds(1.1f);
    FinishPrePause();
    EXPECT_TRUE(IsIn<DirectorMinigameState>());
    ASSERT_EQ(hud->minigames.size(), 1u);
    EXPECT_TRUE(hud->minigames[0]->Victory);
    // Further time neither leaves the minigame nor asks the hud for a second one.
    RunSeconds(3);
    EXPECT_TRUE(IsIn<DirectorMinigameState>());
    EXPECT_EQ(hud->minigames.size(), 1u);
}

TEST_F(WaveKindTest, AStageMinigameWaveGivesTheHeroItsHeadStartAndMovesOnAtOnce) {
    const auto table = Make<StageXpDefinition>();
    table->XpToNextLevel = {10, 20, 30};
    configuration->XpTable = table;
    configuration->GoldCapPerStage = 40;
    const auto headStart = AddWave<StageMinigameWaveDefinition>(0);
    headStart->InitialLevel = 2;
    headStart->InitialEvolutionsCount = 1;
    headStart->InitialPassivesCount = 3;
    AddWave<RegularWaveDefinition>(30);
    StartBattle();
    // No time is run after the start: the head start is granted and the wave left within
    // StartBattle, so index 1 is already current.
    EXPECT_TRUE(IsIn<DirectorRegularState>()) << StateName() << " " << Record().currentStageWaveIndex;
    EXPECT_EQ(Record().currentStageWaveIndex, 1);
    const ProgressionStateComponent& progression = playerLookup->Progression();
    EXPECT_EQ(progression.xpToAdd, 30);
    EXPECT_EQ(progression.evolutionsChoicesToAdd, 1);
    EXPECT_EQ(progression.passiveAbilitiesToAdd, 3);
    // This wave kind also replaces the gold rush's cap with the stage's, 40.
    EXPECT_EQ(configuration->GoldRushGoldCap, 40);
}

TEST_F(WaveKindTest, AnEndlessListStartsOverWithStrongerEnemies) {
    configuration->Enemies->Endless = true;
    configuration->Enemies->EndlessAttackScale = 2;
    configuration->Enemies->EndlessHealthScale = 3;
    AddWave<RegularWaveDefinition>(2)->Enemies = {Spawn(imp)};
    AddWave<RegularWaveDefinition>(2)->Enemies = {Spawn(imp)};
    StartBattle();
    // Two waves of 2 s end at 4 s, so at 4.1 s the list has wrapped to index 0 and its second pass
    // carries the scales, 2 for attack and 3 for health.
    RunSeconds(4.1f);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
    EXPECT_EQ(Record().currentStageWaveIndex, 0);
    EXPECT_EQ(Record().additionalAttackMultiplier, 2);
    EXPECT_EQ(Record().additionalHealthMultiplier, 3);
    // The living count stands on both sides and cancels out, so this holds exactly when no enemy
    // is left in the spawn queue.
    EXPECT_EQ(Record().enemiesToSpawn.size() + LivingEnemies().size(), LivingEnemies().size());
    EXPECT_EQ(LivingEnemies().back().Get<HealthComponent>().maxHealth, 30);
}

}  // namespace
}  // namespace Tarnwick::DirectorTests
